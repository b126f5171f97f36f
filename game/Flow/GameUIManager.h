#pragma once
// The in-game HUD: joystick, look zone, context buttons, labels, ammunition counter,
// radar, camping-map panel, race countdown and the hold-to-act ring. One instance
// lives for the whole process (the first one created); the level controller, the
// player, the interaction ray, the weapons and the hints switch its parts on and off.
// Buttons reach their handlers through their UI event keys.
//
// Every HUD button that becomes visible or hidden to the player (its object active in
// the hierarchy, whoever switched it or its container) traces `ui {key, shown}` at the
// end of that frame.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace engine::ui

namespace game {

// Calls the HUD makes into parts of the game that reach it from outside (the player,
// the interaction ray, the tutorial, the hints radar, the map window, the on-screen
// messages, the level's fog, the race, the look control). The level controller sets
// them, in one place (GamePlayController::LinkHud). An empty entry does nothing (queries
// answer as for a standing player, walking, hidden nowhere, holding nothing, tutorial
// off), and the HUD's first use of each empty entry logs a warning naming it.
struct HudLinks {
    // Player (read by UpdateMotorbikeUI, UpdateHideUI, CheckMunicion, UpdateStandupSprite).
    std::function<bool()> playerIsHidden;
    std::function<bool()> playerIsRiding;
    std::function<bool()> playerIsStanding;
    std::function<engine::GameObject*()> carriedItem;     // the carried item's object, or null
    std::function<void()> refreshCarriedWeapons;         // each weapon of the item runs its CheckMunicion
    // Interaction ray: the hold-to-act ring completed.
    std::function<void()> onActionLoaded;
    // Tutorial: whether a step named `step` is the current one of a running tutorial,
    // and ending it.
    std::function<bool(const std::string& step)> tutorialStepIs;
    std::function<void(const std::string& step)> endTutorialStep;
    // Hints radar off, map window, message force-hide, fog, race lost.
    std::function<void()> disableRadar;
    std::function<void()> showMapWindow;
    std::function<void()> closeMapWindow;
    std::function<bool(engine::GameObject& button)> clickedMapItem;
    std::function<void()> forceHideMessage;
    std::function<void(bool cutScene, float start, float end)> updateFog;
    std::function<void()> loseChallenge;
    // Look control (LookInputZone): begin, move and end of a drag, in screen pixels.
    std::function<void(engine::Vec2 position)> startOrbit;
    std::function<void(engine::Vec2 delta, bool fromMouse)> doOrbit;
    std::function<void(engine::Vec2 delta)> finishOrbit;
};

class GameUIManager : public engine::Component {
    NIVALOR_COMPONENT(GameUIManager, engine::Component)
public:
    // Keep the first: a later HUD does not take the instance over.
    static inline engine::Ref<GameUIManager> instance;

    static constexpr float kLoadingActionSeconds = 6.f;

    // Labels.
    engine::Ref<engine::ui::Label> interactableTxt, interactButtonText, municionText, campingMapDistanceText,
        countDownRaceText, radarName, radarDistanceText;
    // Containers.
    engine::Ref<engine::GameObject> gameUIContent;
    engine::Ref<engine::ui::CanvasGroup> interfaceGroup;
    engine::Ref<engine::GameObject> campingMapUI, radarUI, alertIcon, motorbikeButtons;
    // Buttons.
    engine::Ref<engine::ui::Button> pauseButton, interactButton, completeInteractButton, rideButton,
        leaveMotorbikeButton, crawlButton, dropButton, hideButton, shootButton, rechargeWeaponVideoButton,
        fishingButton, fishingActionButton, hintsButton, skipIntroButton;
    engine::Ref<engine::GameObject> joystick;  // the joystick's frame; its widget size is scaled
    engine::Ref<engine::GameObject> nivalor2Banner;
    // Sprites.
    engine::AssetRef standupSprite, no_standupSprite, hideSprite, unhideSprite, goldenGunShootSprite,
        mikeGunShootSprite, shootSlingshotSprite;
    // Hold-to-act loader.
    engine::Ref<engine::ui::Image> actionLoader;
    bool loadingInteraction = false;
    // State.
    engine::Vec2 defaultJoystickSize{0.f, 0.f};
    bool cutSceneEnabled = false;
    float challengeDuration = 90.f;
    bool logEnabled = false;

    HudLinks links;

    static void Describe(engine::TypeDescriber<GameUIManager>& f);
    void Awake() override;
    void LateUpdate() override;

    void Initialize();
    void ShowGameUI();
    void HideGameUI();
    void OnStartInGameCutScene(bool ownCamera);
    void OnEnterCutscene(bool ownCamera);
    void OnExitCinematic(bool ownCamera);
    void ShowSkipButton();
    void HideSkipButton();
    void OnSkipIntro();
    void OnEnableRadar(const std::string& name);
    void OnDisableRadar();
    void OnUpdateRadar(float distance);
    void OnUpdateHintsAlert(bool shown);
    void ShowRideButton();
    void HideRideButton();
    void UpdateMotorbikeUI();
    void StartChallenge();
    void FinishChallenge(bool completed);
    void UpdateJoystickSize();
    void EmptyInteractableName();
    void SetInteractableText(const std::string& text);
    void EnableInteractButton(const std::string& text);
    void SetInteractableSprite(const engine::AssetRef& sprite);
    void DisableInteractButton();
    void EnableFishingButton();
    void DisableFishingButton();
    void ShowFishingButton();
    void HideFishingButton();
    void ShowFishingActionButton();
    void HideFishingActionButton();
    void StartLoadingAction();
    void StopLoadingAction();
    void ActionLoaded();
    void UpdateStandupSprite();
    void OnShowShootButton();
    void OnHideShootButton();
    void UpdateMunicionLabel(int amount);
    void SetGunButtonSprite();
    void SetMikeGunButtonSprite();
    void SetSlingShotButtonSprite();
    void OnShowRechargeVideoButton();
    void OnHideRechargeVideoButton();
    void OnEnterHidingPlace();
    void OnLeaveHidingPlace();
    void UpdateHideUI();
    void CheckMunicion();
    void ShowCampingMapUI();
    void HideCampingMapUI();
    void UpdateCampingMapUI(float distance);
    void OnTakeItem();
    void OnDropItem();
    void OnDisableItemAfterUse();
    void OnUpdateInterface();
    void OnGameplaySceneClosed();
    void OnGamePlayEndByPlayer();
    void OnShowMapSelectionUI();
    void OnCloseMapSelectionUI();
    void OnSelectMap(engine::GameObject& button);
    void UpdateUIForForPlayerState(bool blocked);

    static void SetButtonShown(engine::ui::Button* button, bool shown);
    // "0.0"-formatted distance followed by "m" (radar, camping map).
    static std::string DistanceText(float distance);
    // Whole seconds in the "00" form: rounded half away from zero, at least two digits,
    // never below "00".
    static std::string CountDownText(float seconds);

private:
    static constexpr size_t kButtonCount = 14;
    std::array<engine::ui::Button*, kButtonCount> Buttons() const;
    std::array<bool, kButtonCount> lastShown_{};
    engine::Routine ChallengeCountDown();
    engine::Routine LoadingAction();
    void DebugLog(const std::string& text) const;
    void SetJoystickShown(bool shown);
    void SetCarriedItemShown(bool shown);
    void SetButtonSprite(engine::ui::Button* button, const engine::AssetRef& sprite);

    // True when `link` is set; the first use of each unset link logs its name.
    template <class F>
    bool Linked(const F& link, std::string_view name) {
        if (link) return true;
        if (unsetLinksLogged_.insert(name).second) LogUnsetLink(name);
        return false;
    }
    static void LogUnsetLink(std::string_view name);
    bool Ask(const std::function<bool()>& query, std::string_view name);
    void Call(const std::function<void()>& call, std::string_view name);
    std::unordered_set<std::string_view> unsetLinksLogged_;  // the names are string literals
};

}  // namespace game
