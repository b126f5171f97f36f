#pragma once
// One platform of the arcade machine's sprite strip: Initialize puts it in its slot and
// makes its sprites show only inside the screen's mask.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class GameArcadePlatformBehaviour : public engine::Component {
    NIVALOR_COMPONENT(GameArcadePlatformBehaviour, engine::Component)
public:
    static void Describe(engine::TypeDescriber<GameArcadePlatformBehaviour>& f);
    // Local scale 1, no local rotation, local position (x, 0, 0); every sprite renderer
    // below it (inactive ones too) visible only inside a mask; first among its siblings.
    void Initialize(float x);
};

}  // namespace game
