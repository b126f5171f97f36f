#pragma once
// Feeds a cut-scene's subtitles to the subtitles manager in order, one line per
// timeline signal, on the primary and the secondary row.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

struct CutSceneSubtitleItem {
    std::string subtitleKey;  // localisation term
    static void Describe(engine::RecordDescriber<CutSceneSubtitleItem>& f);
};

class CutSceneSubtitlesBehaviour : public engine::Component {
    NIVALOR_COMPONENT(CutSceneSubtitlesBehaviour, engine::Component)
public:
    std::vector<CutSceneSubtitleItem> subtitles;
    std::vector<CutSceneSubtitleItem> secondarySubtitles;
    std::string cutSceneTitleKey;  // empty: no title
    int currentSubtitle = 0;
    int currentSecondarySubtitle = 0;

    static void Describe(engine::TypeDescriber<CutSceneSubtitlesBehaviour>& f);

    void StartSubtitles();
    // A signal past the end of its list logs one line and shows nothing.
    void ShowSubtitle();
    void ShowSecondarySubtitle();
    void EndSubtitles();
};

}  // namespace game
