#pragma once
// The reduced look control of scenes that only orbit: a scene object (a newer copy
// destroys the older), its sensitivity from scene data.
#include "Actors/LookRig.h"

namespace game {

class SimpleLook : public LookRig {
    NIVALOR_COMPONENT(SimpleLook, LookRig)
public:
    static inline engine::Ref<SimpleLook> instance;
    static void Describe(engine::TypeDescriber<SimpleLook>& f) {
        f.instance(&SimpleLook::instance, engine::InstancePolicy::NewerDestroysOlder);
    }
};

}  // namespace game
