#pragma once
// Sends the game's own analytics events to the engine's analytics service. Kept across
// scene loads; it has no state of its own.
#include <string>
#include <string_view>

#include "World/PuzleItemName.h"
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class AnalyticsManager : public engine::Component {
    NIVALOR_COMPONENT(AnalyticsManager, engine::Component)
public:
    static inline engine::Ref<AnalyticsManager> instance;
    static void Describe(engine::TypeDescriber<AnalyticsManager>& f) { f.instance(&AnalyticsManager::instance, engine::InstancePolicy::LatestWins); }
    void Awake() override;

    void OnStartGame();
    void OnCompleteTutorial();
    void OnSolveGamePuzzle(std::string_view puzleName);
    void OnDayOver();
    void OnGameOver();
    void OnCompleteGame();
    void OnLeaveGame();
    void OnClickNV1(std::string_view platform);
    void OnClickNV2(std::string_view platform);
    void OnExtraDayAdded();
    void OnClickRate(std::string_view platform);
    void OnClickDovrelle(std::string_view platform);
    // Placements are passed by their enum name; the event carries it in lower case.
    void OnShowAd(std::string_view placement);
    void OnShowRewardedAd(std::string_view placement, std::string_view extra);
    void OnClickAd(std::string_view placement);
    void OnClickRewardedAd(std::string_view placement);
    // These send nothing.
    void SetScreen(std::string_view, std::string_view) {}
    void OnChangeLanguage() {}
    void OnBoosterHelpReachItem(PuzleItemName) {}
    void OnLocationBoosterStart(PuzleItemName) {}
    void OnUnlockItemLocation(PuzleItemName) {}
    void OnUnlockPuzzle(PuzleName) {}
    void OnCompletePuzzle(PuzleName) {}

private:
    void Send(const std::string& name, bool withGameMode, std::string_view puzzle = {});
};

}  // namespace game
