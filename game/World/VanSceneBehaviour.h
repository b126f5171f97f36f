#pragma once
// The van of a level scene. It closes its doors before leaving.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class VanSceneBehaviour : public engine::Component {
    NIVALOR_COMPONENT(VanSceneBehaviour, engine::Component)
public:
    void CloseDoorsBeforeLeaving() {}
    static void Describe(engine::TypeDescriber<VanSceneBehaviour>& f);
};

}  // namespace game
