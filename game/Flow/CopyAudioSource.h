#pragma once
// A sound source that jumps to wherever the player enters: entering this volume moves
// `original`'s object here.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class CopyAudioSource : public engine::Component {
    NIVALOR_COMPONENT(CopyAudioSource, engine::Component)
public:
    engine::Ref<engine::GameObject> original;
    static void Describe(engine::TypeDescriber<CopyAudioSource>& f);
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
