/*
 * Registers the component and describes puzle, which stays NONE unless the data sets it.
 */
#include "World/EventTriggerPuzleBehaviour.h"

namespace game {

void EventTriggerPuzleBehaviour::Describe(engine::TypeDescriber<EventTriggerPuzleBehaviour>& f) {
    f.field("puzle", &EventTriggerPuzleBehaviour::puzle);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::EventTriggerPuzleBehaviour)
