#pragma once
// Plays a between-levels cut-scene, then fades to its destination. This first form
// marks the cut-scene seen and leaves at once.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class CutSceneBetweenScenesBehaviour : public engine::Component {
    NIVALOR_COMPONENT(CutSceneBetweenScenesBehaviour, engine::Component)
public:
    static inline engine::Ref<CutSceneBetweenScenesBehaviour> instance;
    static void Describe(engine::TypeDescriber<CutSceneBetweenScenesBehaviour>& f);
    void SetCutScene(int cutSceneId);
};

}  // namespace game
