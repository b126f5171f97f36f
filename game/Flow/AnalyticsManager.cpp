/*
 * Turns game moments into named analytics events. The On... methods choose an event name and
 * whether the game mode goes with it, and Send builds the parameters and hands the event to the
 * engine's service. Platform and advert placement become part of the event name, whereas game mode
 * and puzzle travel as parameters. A new event needs just another short method that calls Send.
 */
#include "Flow/AnalyticsManager.h"

#include <cctype>

#include "Flow/GameManager.h"
#include "engine/core/Instance.h"
#include "engine/analytics/EngineAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {
// std::tolower is undefined for negative values other than EOF, and char may be signed, hence the
// cast to unsigned char.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void AnalyticsManager::Awake() {
    // The object has to outlive scene changes, because events are sent from the menu as well as
    // from levels.
    engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Send(const std::string& name, bool withGameMode, std::string_view puzzle) {
    engine::AnalyticsParams params;
    if (withGameMode) {
        // With no GameManager the event still carries a mode, GHOST, so such events count among
        // the real GHOST ones.
        GameMode mode = GameManager::instance ? GameManager::instance->selectedGameMode : GameMode::GHOST;
        params.emplace_back("GameMode", std::string(engine::EnumName(mode)));
    }
    // An empty puzzle name adds no parameter; that is also how callers without a puzzle use the
    // default argument.
    if (!puzzle.empty()) params.emplace_back("PuzzleName", std::string(puzzle));
    // A refused event is logged and dropped, with no retry.
    if (!engine::World::Current().Service<engine::EngineAnalytics>().CustomEvent(name, params))
        engine::Log::Warning("analytics event not sent: " + name);
}

void AnalyticsManager::OnStartGame() { Send("StartGame", true); }
void AnalyticsManager::OnCompleteTutorial() { Send("TutorialComplete", true); }
void AnalyticsManager::OnSolveGamePuzzle(std::string_view puzleName) { Send("SolvePuzzle", true, puzleName); }
void AnalyticsManager::OnDayOver() { Send("DayOver", false); }
void AnalyticsManager::OnGameOver() { Send("GameOver", true); }
void AnalyticsManager::OnCompleteGame() { Send("CompleteGame", true); }
void AnalyticsManager::OnLeaveGame() { Send("LeaveGame", true); }
// The platform keeps the case the caller gives it, unlike advert placements, so two spellings make
// two different events.
void AnalyticsManager::OnClickNV1(std::string_view platform) { Send("Click_CrossPromo_NV1_" + std::string(platform), false); }
void AnalyticsManager::OnClickNV2(std::string_view platform) { Send("Click_CrossPromo_NV2_" + std::string(platform), false); }
void AnalyticsManager::OnExtraDayAdded() { Send("ExtraDay", false); }
void AnalyticsManager::OnClickRate(std::string_view platform) { Send("Click_Rate_" + std::string(platform), false); }
void AnalyticsManager::OnClickDovrelle(std::string_view platform) {
    Send("Click_CrossPromo_Dovrelle_" + std::string(platform), false);
}
void AnalyticsManager::OnShowAd(std::string_view placement) { Send("ShowAd_" + Lower(placement), false); }
// Only the placement is lowered: "Menu" with extra "Coins" sends "ShowRewardedAd_menu_Coins".
void AnalyticsManager::OnShowRewardedAd(std::string_view placement, std::string_view extra) {
    Send("ShowRewardedAd_" + Lower(placement) + "_" + std::string(extra), false);
}
void AnalyticsManager::OnClickAd(std::string_view placement) { Send("ClickAd_" + Lower(placement), false); }
void AnalyticsManager::OnClickRewardedAd(std::string_view placement) {
    Send("ClickRewardedAd_" + Lower(placement), false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::AnalyticsManager)
