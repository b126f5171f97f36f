/*
 * Steps through two lists of subtitle keys, one entry per call, and passes each key to the
 * subtitles manager. ShowSubtitle and ShowSecondarySubtitle share the helper Next but keep
 * separate positions, so the two rows advance independently. StartSubtitles puts both positions
 * back to zero and must come before a replay. EndSubtitles clears both rows and the title and
 * leaves the positions alone.
 */
#include "Flow/CutSceneSubtitlesBehaviour.h"

#include "Flow/SubtitlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// The next line of `list`, or null (logged) when the timeline signals more lines than it holds.
const CutSceneSubtitleItem* Next(const std::vector<CutSceneSubtitleItem>& list, int& index, const char* which,
                                 const engine::GameObject& owner) {
    // A refused call leaves the index as it is. With two lines, the calls at 0 and 1 succeed; the
    // third finds 2, logs and stays at 2, so later calls are refused too until StartSubtitles
    // resets it.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        engine::Log::Error(owner.name() + ": " + which + " subtitle " + std::to_string(index) + " signalled, but the list holds " +
                           std::to_string(list.size()));
        return nullptr;
    }
    // The pointer leads into the list and holds only while the list is unchanged.
    return &list[static_cast<size_t>(index++)];
}

}  // namespace

void CutSceneSubtitleItem::Describe(engine::RecordDescriber<CutSceneSubtitleItem>& f) {
    f.field("subtitleKey", &CutSceneSubtitleItem::subtitleKey);
}

void CutSceneSubtitlesBehaviour::Describe(engine::TypeDescriber<CutSceneSubtitlesBehaviour>& f) {
    f.field("subtitles", &CutSceneSubtitlesBehaviour::subtitles);
    f.field("secondarySubtitles", &CutSceneSubtitlesBehaviour::secondarySubtitles);
    f.field("cutSceneTitleKey", &CutSceneSubtitlesBehaviour::cutSceneTitleKey);
    f.method("StartSubtitles", &CutSceneSubtitlesBehaviour::StartSubtitles);
    f.method("ShowSubtitle", &CutSceneSubtitlesBehaviour::ShowSubtitle);
    f.method("ShowSecondarySubtitle", &CutSceneSubtitlesBehaviour::ShowSecondarySubtitle);
    f.method("EndSubtitles", &CutSceneSubtitlesBehaviour::EndSubtitles);
}

void CutSceneSubtitlesBehaviour::StartSubtitles() {
    currentSubtitle = 0;
    currentSecondarySubtitle = 0;
    if (!cutSceneTitleKey.empty())
        if (auto* subs = SubtitlesManager::instance.get()) subs->ShowTitle(cutSceneTitleKey);
}

void CutSceneSubtitlesBehaviour::ShowSubtitle() {
    // The position advances before the manager is looked up, so a signal without a manager still
    // uses up its line and later lines stay matched to their signals.
    const auto* item = Next(subtitles, currentSubtitle, "primary", gameObject());
    if (!item) return;
    if (auto* subs = SubtitlesManager::instance.get()) subs->ShowLocalizedSubtitle(item->subtitleKey, false);
}

void CutSceneSubtitlesBehaviour::ShowSecondarySubtitle() {
    const auto* item = Next(secondarySubtitles, currentSecondarySubtitle, "secondary", gameObject());
    if (!item) return;
    if (auto* subs = SubtitlesManager::instance.get()) subs->ShowSecondaryLocalizedSubtitle(item->subtitleKey, false);
}

void CutSceneSubtitlesBehaviour::EndSubtitles() {
    auto* subs = SubtitlesManager::instance.get();
    if (!subs) return;
    subs->HideMessage();
    subs->HideSecondaryMessage();
    subs->HideTitle();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CutSceneSubtitlesBehaviour)
