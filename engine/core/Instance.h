#pragma once
// Static single instances ("instance") of components. The slot is an engine::Ref, so a
// reader never sees a destroyed object; the policy says what a newer copy does.
//
// A component declares its slot in Describe (`f.instance(&T::instance, policy)`); the
// engine claims the slot just before the component's Awake and releases it just before
// its OnDestroy. A copy refused by KeepFirst gets no Awake.
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/reflect/Enum.h"

namespace engine {

enum class InstancePolicy {
    LatestWins,          // the newest copy becomes the instance; older copies stay
    KeepFirst,           // a newer copy destroys its own object and stays out of the slot
    NewerDestroysOlder,  // the newest copy becomes the instance and destroys the older one
};
NIVALOR_ENUM(InstancePolicy, LatestWins, KeepFirst, NewerDestroysOlder)

// Claims the slot for `self`. Returns false when `self` must not act as the instance
// (its object is then already being destroyed).
template <class T>
bool RegisterInstance(Ref<T>& slot, T& self, InstancePolicy policy) {
    T* current = slot.get();
    if (current && current != &self && !current->destroyRequested()) {
        if (policy == InstancePolicy::KeepFirst) {
            World::Current().Destroy(self.gameObject());
            return false;
        }
        if (policy == InstancePolicy::NewerDestroysOlder) World::Current().Destroy(current->gameObject());
    }
    slot = &self;
    return true;
}

// Clears the slot only if it still holds `self`.
template <class T>
void ClearInstance(Ref<T>& slot, const T& self) {
    if (slot.get() == &self) slot = nullptr;
}

}  // namespace engine
