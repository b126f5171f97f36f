#pragma once
// Marks an object as the one that solves a puzzle trigger when it enters it.
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class EventTriggerPuzleBehaviour : public engine::Component {
    NIVALOR_COMPONENT(EventTriggerPuzleBehaviour, engine::Component)
public:
    PuzleName puzle = PuzleName::NONE;
    static void Describe(engine::TypeDescriber<EventTriggerPuzleBehaviour>& f);
};

}  // namespace game
