/*
 * Turns game events into visibility, text and sprite changes on the HUD, asking the rest of the
 * game for player state through the callbacks in `links`. Handlers mostly switch single widgets,
 * while the motorbike and hiding updates rebuild a whole set of controls from the player's current
 * state. Two named routines, the race countdown and the hold-to-act ring, run over many frames and
 * end either by reporting through a link or by being stopped. Since the object survives scene
 * changes, Initialize has to clear what the previous level left. LateUpdate then compares the
 * resulting button visibility with the last frame and traces the differences.
 */
#include "Flow/GameUIManager.h"

#include <cmath>
#include <cstdio>

#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/GameManager.h"
#include "Flow/Joystick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace game {

namespace {
using engine::ui::Button;

// The helpers here accept null, so a HUD with some references left empty still works and callers
// need no checks of their own.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
// Switches the object that owns the component, not just the component, so children of a label or
// image disappear with it.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}
void SetText(engine::ui::Label* label, std::string text) {
    if (label) label->text = std::move(text);
}
}  // namespace

// Registers the configurable references and values, and the methods that can be called by name.
// Runtime state such as `links`, `loadingInteraction`, `cutSceneEnabled` and `defaultJoystickSize`
// is left out on purpose of being set by code.
void GameUIManager::Describe(engine::TypeDescriber<GameUIManager>& f) {
    f.instance(&GameUIManager::instance, engine::InstancePolicy::KeepFirst);
    f.field("interactableTxt", &GameUIManager::interactableTxt);
    f.field("interactButtonText", &GameUIManager::interactButtonText);
    f.field("municionText", &GameUIManager::municionText);
    f.field("campingMapDistanceText", &GameUIManager::campingMapDistanceText);
    f.field("countDownRaceText", &GameUIManager::countDownRaceText);
    f.field("radarName", &GameUIManager::radarName);
    f.field("radarDistanceText", &GameUIManager::radarDistanceText);
    f.field("gameUIContent", &GameUIManager::gameUIContent);
    f.field("interfaceGroup", &GameUIManager::interfaceGroup);
    f.field("campingMapUI", &GameUIManager::campingMapUI);
    f.field("radarUI", &GameUIManager::radarUI);
    f.field("alertIcon", &GameUIManager::alertIcon);
    f.field("motorbikeButtons", &GameUIManager::motorbikeButtons);
    f.field("pauseButton", &GameUIManager::pauseButton);
    f.field("interactButton", &GameUIManager::interactButton);
    f.field("completeInteractButton", &GameUIManager::completeInteractButton);
    f.field("rideButton", &GameUIManager::rideButton);
    f.field("leaveMotorbikeButton", &GameUIManager::leaveMotorbikeButton);
    f.field("crawlButton", &GameUIManager::crawlButton);
    f.field("dropButton", &GameUIManager::dropButton);
    f.field("hideButton", &GameUIManager::hideButton);
    f.field("shootButton", &GameUIManager::shootButton);
    f.field("rechargeWeaponVideoButton", &GameUIManager::rechargeWeaponVideoButton);
    f.field("fishingButton", &GameUIManager::fishingButton);
    f.field("fishingActionButton", &GameUIManager::fishingActionButton);
    f.field("hintsButton", &GameUIManager::hintsButton);
    f.field("skipIntroButton", &GameUIManager::skipIntroButton);
    f.field("joystick", &GameUIManager::joystick);
    f.field("nivalor2Banner", &GameUIManager::nivalor2Banner);
    f.field("standupSprite", &GameUIManager::standupSprite);
    f.field("no_standupSprite", &GameUIManager::no_standupSprite);
    f.field("hideSprite", &GameUIManager::hideSprite);
    f.field("unhideSprite", &GameUIManager::unhideSprite);
    f.field("goldenGunShootSprite", &GameUIManager::goldenGunShootSprite);
    f.field("mikeGunShootSprite", &GameUIManager::mikeGunShootSprite);
    f.field("shootSlingshotSprite", &GameUIManager::shootSlingshotSprite);
    f.field("actionLoader", &GameUIManager::actionLoader);
    f.field("challengeDuration", &GameUIManager::challengeDuration);
    f.field("logEnabled", &GameUIManager::logEnabled);
    f.method("Initialize", &GameUIManager::Initialize);
    f.method("ShowGameUI", &GameUIManager::ShowGameUI);
    f.method("HideGameUI", &GameUIManager::HideGameUI);
    f.method("ShowSkipButton", &GameUIManager::ShowSkipButton);
    f.method("HideSkipButton", &GameUIManager::HideSkipButton);
    f.method("OnSkipIntro", &GameUIManager::OnSkipIntro);
    f.method("StartLoadingAction", &GameUIManager::StartLoadingAction);
    f.method("StopLoadingAction", &GameUIManager::StopLoadingAction);
    f.method("OnUpdateInterface", &GameUIManager::OnUpdateInterface);
    f.method("UpdateJoystickSize", &GameUIManager::UpdateJoystickSize);
}

void GameUIManager::LogUnsetLink(std::string_view name) {
    engine::Log::Warning("GameUIManager: HUD link " + std::string(name) + " is not set");
}

// An unset query answers false. Linked has to come first, because calling an empty std::function
// throws.
bool GameUIManager::Ask(const std::function<bool()>& query, std::string_view name) {
    return Linked(query, name) && query();
}

void GameUIManager::Call(const std::function<void()>& call, std::string_view name) {
    if (Linked(call, name)) call();
}

void GameUIManager::DebugLog(const std::string& text) const {
    if (logEnabled) engine::Log::Debug(text);
}

// Records the joystick's size before any setting has scaled it. UpdateJoystickSize multiplies this
// stored value, so it must stay the unscaled one.
void GameUIManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (joystick) {
        if (auto* widget = joystick->GetComponent<engine::ui::Widget>()) defaultJoystickSize = widget->size;
    }
}

void GameUIManager::SetButtonShown(Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// The position of a button here is also its index in `lastShown_`, so the order must stay fixed
// while running. A new button needs kButtonCount raised too: too many entries do not compile,
// while too few leave null pointers at the end.
std::array<Button*, GameUIManager::kButtonCount> GameUIManager::Buttons() const {
    return {pauseButton.get(),   interactButton.get(), completeInteractButton.get(), rideButton.get(),
            leaveMotorbikeButton.get(), crawlButton.get(), dropButton.get(),  hideButton.get(),
            shootButton.get(),   rechargeWeaponVideoButton.get(), fishingButton.get(), fishingActionButton.get(),
            hintsButton.get(),   skipIntroButton.get()};
}

void GameUIManager::LateUpdate() {
    // Buttons are switched from many places (this HUD, the tutorial, the interaction
    // ray, their containers), so visibility is compared once a frame.
    const auto buttons = Buttons();
    for (size_t i = 0; i < kButtonCount; ++i) {
        // A missing button counts as hidden. The hierarchy test also catches a button whose own
        // switch is on but whose container is off, as after HideGameUI.
        const bool shown = buttons[i] && buttons[i]->gameObject().activeInHierarchy();
        if (shown == lastShown_[i]) continue;
        // The stored flags start as false, so a button visible in the first frame is traced as
        // shown and a hidden one is not traced. A button switched on and off again within one
        // frame leaves no event.
        lastShown_[i] = shown;
        engine::World::Current().Service<engine::Trace>().Emit("ui", {{"key", buttons[i] ? buttons[i]->uiEventKey : ""},
                                                                      {"shown", shown}});
    }
}

// Keeps one decimal, so 12.34 gives "12.3m". The largest float needs 39 digits before the point,
// which still fits in the buffer with sign, decimal, unit and terminator.
std::string GameUIManager::DistanceText(float distance) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1fm", static_cast<double>(distance));
    return buffer;
}

std::string GameUIManager::CountDownText(float seconds) {
    // Infinity and NaN have no defined result in lround, so they become 0. For example 89.5 gives
    // "90", 7.2 gives "07", 0.4 gives "00", and 120 keeps its three digits.
    long whole = std::isfinite(seconds) ? std::lround(seconds) : 0;
    if (whole < 0) whole = 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02ld", whole);
    return buffer;
}

void GameUIManager::SetJoystickShown(bool shown) { SetShown(joystick.get(), shown); }

// Acts on the item's own object in the world, not on a HUD widget. When nothing is carried the
// link returns null and SetShown ignores it.
void GameUIManager::SetCarriedItemShown(bool shown) {
    if (!Linked(links.carriedItem, "carriedItem")) return;
    SetShown(links.carriedItem(), shown);
}

// The image must sit on the button's own object; one on a child is not found and the sprite stays
// unchanged.
void GameUIManager::SetButtonSprite(Button* button, const engine::AssetRef& sprite) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->sprite = sprite;
}

// ---- Whole HUD ----------------------------------------------------------------------

void GameUIManager::Initialize() {
    // Puts the controls into the state of a player on foot with empty hands, whatever the last
    // level ended with. Weapon, drop and hide buttons return later through their own events.
    SetButtonShown(dropButton.get(), false);
    SetButtonShown(hideButton.get(), false);
    SetButtonShown(shootButton.get(), false);
    SetButtonShown(rechargeWeaponVideoButton.get(), false);
    SetButtonShown(crawlButton.get(), true);
    SetButtonShown(leaveMotorbikeButton.get(), false);
    SetJoystickShown(true);
    // Clears input held over from the previous level, so the player does not start with a stick
    // still pushed.
    if (auto* stick = Joystick::instance.get()) stick->Reset();
    SetShown(alertIcon.get(), false);
    SetButtonShown(skipIntroButton.get(), false);
    UpdateStandupSprite();
    SetShown(campingMapUI.get(), false);
    SetButtonShown(fishingButton.get(), false);
    SetButtonShown(fishingActionButton.get(), false);
    auto* gm = GameManager::instance.get();
    // With the tutorial enabled the hints button is left as it is, neither shown nor hidden.
    // Without a GameManager it is shown, as if the tutorial were off.
    if (!gm || !gm->tutorialEnabled) SetButtonShown(hintsButton.get(), true);
    ShowGameUI();
}

void GameUIManager::ShowGameUI() { SetShown(gameUIContent.get(), true); }

// The motorbike buttons and countdown are switched separately from the main content, and
// ShowGameUI does not bring them back; UpdateMotorbikeUI and StartChallenge do. Stopping the
// routine here ends the countdown without calling loseChallenge.
void GameUIManager::HideGameUI() {
    SetShown(gameUIContent.get(), false);
    SetShown(motorbikeButtons.get(), false);
    SetShown(countDownRaceText.get(), false);
    StopRoutine("ChallengeCountDown");
}

// Adds the `cutSceneEnabled` flag to the common entry steps. A direct call to OnEnterCutscene
// leaves the flag alone, while OnExitCinematic clears it in both cases.
void GameUIManager::OnStartInGameCutScene(bool ownCamera) {
    cutSceneEnabled = true;
    OnEnterCutscene(ownCamera);
}

void GameUIManager::OnEnterCutscene(bool ownCamera) {
    HideGameUI();
    // The range matches kFogStart and kFogEnd in GamePlayController, so a change there has to be
    // repeated here and in OnExitCinematic.
    if (Linked(links.updateFog, "updateFog")) links.updateFog(true, 13.f, 18.f);
    if (ownCamera) {
        // With `ownCamera` the cut-scene supplies the view, so the player's look object is
        // switched off. OnExitCinematic needs the same argument, or the object would stay off.
        if (auto* look = SimpleSmoothMouseLook::instance.get()) look->gameObject().SetActive(false);
    }
    SetCarriedItemShown(false);
    Call(links.forceHideMessage, "forceHideMessage");
}

// Undoes OnEnterCutscene step by step. The forced-away message does not come back, and neither do
// the motorbike buttons or a stopped countdown.
void GameUIManager::OnExitCinematic(bool ownCamera) {
    cutSceneEnabled = false;
    ShowGameUI();
    if (Linked(links.updateFog, "updateFog")) links.updateFog(false, 13.f, 18.f);
    if (ownCamera) {
        if (auto* look = SimpleSmoothMouseLook::instance.get()) look->gameObject().SetActive(true);
    }
    SetCarriedItemShown(true);
}

void GameUIManager::ShowSkipButton() {
    // Once `gameCompleted` is set the request is ignored and the button keeps its current state.
    // Without a GameManager it is shown.
    if (auto* gm = GameManager::instance.get(); gm && gm->gameCompleted) return;
    DebugLog("Show Skip button");
    SetButtonShown(skipIntroButton.get(), true);
}

void GameUIManager::HideSkipButton() { SetButtonShown(skipIntroButton.get(), false); }

// Removes only the button; nothing here stops the cut-scene itself.
void GameUIManager::OnSkipIntro() {
    DebugLog("On Skip intro, hide button");
    SetButtonShown(skipIntroButton.get(), false);
}

// ---- Radar, alert, camping map -----------------------------------------------------------

void GameUIManager::OnEnableRadar(const std::string& name) {
    // The distance label keeps its previous text until the first OnUpdateRadar.
    SetShown(radarUI.get(), true);
    SetText(radarName.get(), name);
}

void GameUIManager::OnDisableRadar() { SetShown(radarUI.get(), false); }

void GameUIManager::OnUpdateRadar(float distance) { SetText(radarDistanceText.get(), DistanceText(distance)); }

void GameUIManager::OnUpdateHintsAlert(bool shown) {
    if (auto* icon = alertIcon.get()) {
        // The tweens restart before the switch and on hiding as well, so the icon's animation
        // begins from its start each time it appears.
        engine::RestartDesignTimeTweens(*icon);
        icon->SetActive(shown);
    }
}

void GameUIManager::ShowCampingMapUI() { SetShown(campingMapUI.get(), true); }
void GameUIManager::HideCampingMapUI() { SetShown(campingMapUI.get(), false); }
void GameUIManager::UpdateCampingMapUI(float distance) {
    SetText(campingMapDistanceText.get(), DistanceText(distance));
}

// ---- Motorbike ---------------------------------------------------------------------

void GameUIManager::ShowRideButton() { SetButtonShown(rideButton.get(), true); }
void GameUIManager::HideRideButton() { SetButtonShown(rideButton.get(), false); }

// Rebuilds the controls from the riding state, so it has to run after that state has changed. An
// unset link is treated as walking.
void GameUIManager::UpdateMotorbikeUI() {
    if (Ask(links.playerIsRiding, "playerIsRiding")) {
        SetJoystickShown(false);
        SetShown(motorbikeButtons.get(), true);
        // Riding replaces the on-foot controls altogether, and the carried item is hidden until
        // the player gets off.
        SetButtonShown(hideButton.get(), false);
        SetButtonShown(dropButton.get(), false);
        SetButtonShown(crawlButton.get(), false);
        SetButtonShown(shootButton.get(), false);
        SetButtonShown(rechargeWeaponVideoButton.get(), false);
        SetButtonShown(leaveMotorbikeButton.get(), true);
        SetCarriedItemShown(false);
        return;
    }
    // Back on foot, the hide button is not restored, since it depends on entering a hiding place.
    // The shoot and recharge buttons are left to the weapon refresh below.
    SetShown(motorbikeButtons.get(), false);
    SetButtonShown(leaveMotorbikeButton.get(), false);
    SetButtonShown(crawlButton.get(), true);
    SetJoystickShown(true);
    // Without a carried item the drop button is left untouched, which keeps it hidden after a
    // ride.
    if (Linked(links.carriedItem, "carriedItem") && links.carriedItem()) {
        SetButtonShown(dropButton.get(), true);
        SetCarriedItemShown(true);
        Call(links.refreshCarriedWeapons, "refreshCarriedWeapons");
    }
}

// ---- Race countdown ----------------------------------------------------------------

void GameUIManager::StartChallenge() {
    SetShown(countDownRaceText.get(), true);
    StartRoutine("ChallengeCountDown", ChallengeCountDown());
}

engine::Routine GameUIManager::ChallengeCountDown() {
    double timer = 0;
    // The duration is copied once, so changing `challengeDuration` during a race affects only the
    // next one. With zero or less the loop is skipped and the race is lost at once.
    const double duration = challengeDuration;
    SetText(countDownRaceText.get(), CountDownText(static_cast<float>(duration)));
    // The race is lost when the timer reaches the duration, with the same 1-µs
    // tolerance as every engine wait, so 90 s at 60 Hz is exactly 5400 frames.
    while (timer < duration - engine::kWaitEpsilon) {
        timer += engine::Time::deltaTime();
        // Rounding keeps "90" on screen until less than 89.5 s remain, and "00" appears when less
        // than half a second is left, shortly before the loss.
        SetText(countDownRaceText.get(), CountDownText(static_cast<float>(duration - timer)));
        co_await engine::NextFrame();
    }
    Call(links.loseChallenge, "loseChallenge");
    // Passing false only hides the label: this routine is the one running and ends by itself on
    // the next line.
    FinishChallenge(false);
}

// A won race must stop the routine, otherwise it would run on unseen and report a loss when its
// time ran out.
void GameUIManager::FinishChallenge(bool completed) {
    SetShown(countDownRaceText.get(), false);
    if (completed) StopRoutine("ChallengeCountDown");
}

// ---- Settings ------------------------------------------------------------------------

void GameUIManager::UpdateJoystickSize() {
    // Scales from the recorded default and not from the current size, so repeated calls do not
    // build up: with a default of 200, a factor of 1.5 gives 300 and a later 0.5 gives 100.
    auto* gm = GameManager::instance.get();
    if (!gm || !joystick) return;
    if (auto* widget = joystick->GetComponent<engine::ui::Widget>())
        widget->size = defaultJoystickSize * gm->joystick_size;
}

void GameUIManager::OnUpdateInterface() {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    // Turns transparency into opacity and clamps it, so 0.3 gives 0.7 and a setting above 1 gives
    // 0.
    const float alpha = engine::Clamp01(1.f - gm->interfaceTransparency);
    if (auto* group = interfaceGroup.get()) group->alpha = alpha;
    // The hints button carries its own CanvasGroup and is set separately to match the rest of the
    // interface.
    if (auto* hints = hintsButton.get()) {
        if (auto* group = hints->GetComponent<engine::ui::CanvasGroup>()) group->alpha = alpha;
    }
}

// ---- Interaction ---------------------------------------------------------------------

void GameUIManager::EmptyInteractableName() { SetText(interactableTxt.get(), ""); }
void GameUIManager::SetInteractableText(const std::string& text) { SetText(interactableTxt.get(), text); }

void GameUIManager::EnableInteractButton(const std::string& text) {
    SetButtonShown(interactButton.get(), true);
    SetText(interactButtonText.get(), text);
}

void GameUIManager::SetInteractableSprite(const engine::AssetRef& sprite) {
    SetButtonSprite(interactButton.get(), sprite);
}

// Clears the three context actions together when the player has no target, although
// EnableInteractButton shows only the first. The ride button comes back through ShowRideButton.
void GameUIManager::DisableInteractButton() {
    SetButtonShown(interactButton.get(), false);
    SetButtonShown(rideButton.get(), false);
    SetButtonShown(completeInteractButton.get(), false);
}

// ---- Fishing -------------------------------------------------------------------------

void GameUIManager::EnableFishingButton() {
    // Affects only whether the button reacts to a press. Its visibility is controlled separately
    // by ShowFishingButton and HideFishingButton.
    if (auto* b = fishingButton.get()) b->interactable = true;
}
void GameUIManager::DisableFishingButton() {
    if (auto* b = fishingButton.get()) b->interactable = false;
}
void GameUIManager::ShowFishingButton() { SetButtonShown(fishingButton.get(), true); }
void GameUIManager::HideFishingButton() { SetButtonShown(fishingButton.get(), false); }
void GameUIManager::ShowFishingActionButton() { SetButtonShown(fishingActionButton.get(), true); }
void GameUIManager::HideFishingActionButton() { SetButtonShown(fishingActionButton.get(), false); }

// ---- Hold-to-act ring ------------------------------------------------------------------

void GameUIManager::StartLoadingAction() {
    // Repeated calls while the ring is running are ignored, so the progress already made is not
    // reset.
    if (loadingInteraction) return;
    SetShown(actionLoader.get(), true);
    EmptyInteractableName();
    loadingInteraction = true;
    StartRoutine("LoadingAction", LoadingAction());
}

// Fills the ring over kLoadingActionSeconds and then reports completion. StopLoadingAction is the
// way to cancel it before that.
engine::Routine GameUIManager::LoadingAction() {
    double timer = 0;
    const double duration = kLoadingActionSeconds;
    if (auto* ring = actionLoader.get()) ring->setFillAmount(0.f);
    // Same 1-µs tolerance as the engine's waits: 6 s of frames complete the ring.
    while (timer < duration - engine::kWaitEpsilon) {
        // The fraction is drawn before the frame's time is added: at 3 s the ring is half full,
        // and at 60 Hz the last value drawn is 359/360. The reference is fetched again on each
        // pass because the image may be gone after a wait.
        if (auto* ring = actionLoader.get()) ring->setFillAmount(static_cast<float>(timer / duration));
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    ActionLoaded();
}

void GameUIManager::ActionLoaded() {
    SetShown(actionLoader.get(), false);
    // The flag is cleared before the callback, so a handler that starts another action is not
    // turned away by the guard in StartLoadingAction.
    loadingInteraction = false;
    Call(links.onActionLoaded, "onActionLoaded");
}

// Cancels without calling onActionLoaded. The interactable's name, emptied at the start, is not
// restored here and has to be set again by the caller.
void GameUIManager::StopLoadingAction() {
    SetShown(actionLoader.get(), false);
    loadingInteraction = false;
    StopRoutine("LoadingAction");
}

// ---- Crawl, weapons, hiding, items ---------------------------------------------------

void GameUIManager::UpdateStandupSprite() {
    // Ask does not fit here because it answers false for an unset link, while the fallback for
    // this query is a standing player.
    const bool standing = !Linked(links.playerIsStanding, "playerIsStanding") || links.playerIsStanding();
    SetButtonSprite(crawlButton.get(), standing ? standupSprite : no_standupSprite);
}

void GameUIManager::OnShowShootButton() { SetButtonShown(shootButton.get(), true); }
void GameUIManager::OnHideShootButton() { SetButtonShown(shootButton.get(), false); }
void GameUIManager::UpdateMunicionLabel(int amount) { SetText(municionText.get(), std::to_string(amount)); }
void GameUIManager::SetGunButtonSprite() { SetButtonSprite(shootButton.get(), goldenGunShootSprite); }
void GameUIManager::SetMikeGunButtonSprite() { SetButtonSprite(shootButton.get(), mikeGunShootSprite); }
void GameUIManager::SetSlingShotButtonSprite() { SetButtonSprite(shootButton.get(), shootSlingshotSprite); }
void GameUIManager::OnShowRechargeVideoButton() { SetButtonShown(rechargeWeaponVideoButton.get(), true); }
void GameUIManager::OnHideRechargeVideoButton() { SetButtonShown(rechargeWeaponVideoButton.get(), false); }

// Shows the hide button and, if the tutorial is waiting for exactly this, ends that step. Both
// tutorial links must be set, and a different current step is left alone.
void GameUIManager::OnEnterHidingPlace() {
    SetButtonShown(hideButton.get(), true);
    if (Linked(links.tutorialStepIs, "tutorialStepIs") && links.tutorialStepIs("SEARCH_HIDING_PLACE") &&
        Linked(links.endTutorialStep, "endTutorialStep"))
        links.endTutorialStep("SEARCH_HIDING_PLACE");
}

void GameUIManager::OnLeaveHidingPlace() { SetButtonShown(hideButton.get(), false); }

void GameUIManager::UpdateHideUI() {
    // While hidden, the hide button stays visible with its other sprite because it is also the way
    // out. Moving, crawling, dropping and shooting are taken away.
    if (Ask(links.playerIsHidden, "playerIsHidden")) {
        SetButtonSprite(hideButton.get(), unhideSprite);
        SetJoystickShown(false);
        SetButtonShown(dropButton.get(), false);
        SetButtonShown(crawlButton.get(), false);
        SetButtonShown(shootButton.get(), false);
        SetButtonShown(rechargeWeaponVideoButton.get(), false);
        return;
    }
    SetButtonSprite(hideButton.get(), hideSprite);
    SetJoystickShown(true);
    SetButtonShown(crawlButton.get(), true);
    // Brings back the drop and weapon buttons, which were hidden above, only if the player still
    // holds something.
    CheckMunicion();
}

// Returns without hiding anything when no item is carried, so it can restore buttons but not clear
// them. Whether shooting or recharging is offered is decided by the weapons during the refresh.
void GameUIManager::CheckMunicion() {
    if (!Linked(links.carriedItem, "carriedItem") || !links.carriedItem()) return;
    SetButtonShown(dropButton.get(), true);
    SetCarriedItemShown(true);
    Call(links.refreshCarriedWeapons, "refreshCarriedWeapons");
}

void GameUIManager::OnTakeItem() { SetButtonShown(dropButton.get(), true); }
void GameUIManager::OnDropItem() { SetButtonShown(dropButton.get(), false); }
void GameUIManager::OnDisableItemAfterUse() { SetButtonShown(dropButton.get(), false); }

// ---- Level life cycle, map ---------------------------------------------------------------

void GameUIManager::OnGameplaySceneClosed() {
    // The drop and hide buttons are cleared on their own because hiding their container would
    // leave them switched on for the next ShowGameUI.
    Call(links.disableRadar, "disableRadar");
    HideGameUI();
    SetButtonShown(dropButton.get(), false);
    SetButtonShown(hideButton.get(), false);
}

void GameUIManager::OnGamePlayEndByPlayer() {
    Call(links.disableRadar, "disableRadar");
    HideGameUI();
    // The run can end during a cut-scene, so the skip button is removed as well. Unlike
    // OnGameplaySceneClosed, this leaves the drop and hide buttons as they were.
    SetButtonShown(skipIntroButton.get(), false);
}

void GameUIManager::OnShowMapSelectionUI() { Call(links.showMapWindow, "showMapWindow"); }
void GameUIManager::OnCloseMapSelectionUI() { Call(links.closeMapWindow, "closeMapWindow"); }

void GameUIManager::OnSelectMap(engine::GameObject& button) {
    // A click that the map window does not accept, or an unset link, changes nothing. Only an
    // accepted choice clears the HUD for departure.
    if (!Linked(links.clickedMapItem, "clickedMapItem") || !links.clickedMapItem(button)) return;
    Call(links.disableRadar, "disableRadar");
    HideGameUI();
    Call(links.forceHideMessage, "forceHideMessage");
}

// Moves the joystick and crawl button together and leaves the other buttons alone. Unblocking
// shows both without asking whether the player is riding or hidden.
void GameUIManager::UpdateUIForForPlayerState(bool blocked) {
    SetJoystickShown(!blocked);
    SetButtonShown(crawlButton.get(), !blocked);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameUIManager)
