#pragma once
// Scene 10's player of the between-levels cut-scenes: plays the one chosen for the
// trip (skippable), marks it seen for the run and fades to the trip's destination.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine {
class TimelinePlayer;
}

namespace game {

struct CutScene {
    int cutSceneID = 0;
    engine::Ref<engine::TimelinePlayer> cutscene;  // its object also carries the subtitle driver
    static void Describe(engine::RecordDescriber<CutScene>& f);
};

class CutSceneBetweenScenesBehaviour : public engine::Component {
    NIVALOR_COMPONENT(CutSceneBetweenScenesBehaviour, engine::Component)
public:
    static inline engine::Ref<CutSceneBetweenScenesBehaviour> instance;

    // The fade to the destination starts this long before the cut-scene's end.
    static constexpr double kEndMarginSeconds = 0.5;
    static constexpr float kLeaveFadeSeconds = 1.f;

    std::vector<CutScene> cutScenes;

    static void Describe(engine::TypeDescriber<CutSceneBetweenScenesBehaviour>& f);

    // Plays the entry with `id`. An id with no entry logs one line and leaves at once
    // for the trip's destination, so the player is never left in an empty scene.
    void SetCutScene(int id);
    void OnSkipIntro() { skipIntro = true; }
    void LoadNextScene();

    const CutScene* currentScene() const { return current_ < 0 ? nullptr : &cutScenes[static_cast<size_t>(current_)]; }

private:
    engine::Routine PlayCutScene();
    bool skipIntro = false;
    int current_ = -1;
    int requestedId_ = -1;
};

}  // namespace game
