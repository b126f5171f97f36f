/*
 * Forwards a component's enabling, routines and delayed calls to the current World, passing the
 * component itself as the owner beside the name. The same name on two components therefore stays
 * separate, and these calls need a current World.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace engine {

Component::~Component() = default;

// Needs the owning object to be set; the pointer is null in a freshly constructed component.
Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

void Component::StartRoutine(std::string name, Routine routine) {
    World::Current().routines().Start(*this, std::move(name), std::move(routine));
}
void Component::StopRoutine(std::string_view name) { World::Current().routines().Stop(*this, name); }
void Component::StopAllRoutines() { World::Current().routines().StopAll(*this); }
bool Component::IsRoutineRunning(std::string_view name) const {
    return World::Current().routines().IsRunning(*this, name);
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
    World::Current().delayedCalls().Add(*this, std::move(name), delaySeconds, -1.0, std::move(call));
}
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call) {
    // A negative interval is raised to 0 because Invoke passes -1 for its single call, and the two
    // must stay distinct.
    World::Current().delayedCalls().Add(*this, std::move(name), delaySeconds, repeatSeconds < 0 ? 0 : repeatSeconds,
                                        std::move(call));
}
void Component::CancelInvoke(std::string_view name) { World::Current().delayedCalls().Cancel(*this, name); }
void Component::CancelInvoke() { World::Current().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const {
    return World::Current().delayedCalls().IsPending(*this, name);
}
// Reads the component's own counter, so unlike the named query it needs no World.
bool Component::IsInvoking() const { return invokeCount_ > 0; }

}  // namespace engine
