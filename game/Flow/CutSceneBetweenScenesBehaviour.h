#pragma once
// The between-levels cut-scene: marks the cut-scene seen and fades to its destination
// at once.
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
