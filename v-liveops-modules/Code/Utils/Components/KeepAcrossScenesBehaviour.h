#pragma once
// Keeps its object (a root) alive across scene loads.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class KeepAcrossScenesBehaviour : public engine::Component {
    NIVALOR_COMPONENT(KeepAcrossScenesBehaviour, engine::Component)
public:
    void Awake() override;
};

}  // namespace liveops
