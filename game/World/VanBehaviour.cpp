/*
 * Gives other code a shared reference to the van and shows its map object. The map is activated on
 * Awake when enableMapOnAwake is set, otherwise when EnableMap is called.
 */
#include "World/VanBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void VanBehaviour::Describe(engine::TypeDescriber<VanBehaviour>& f) {
    // With several vans, the latest one takes the shared reference.
    f.instance(&VanBehaviour::instance, engine::InstancePolicy::LatestWins);
    f.field("map", &VanBehaviour::map);
    f.field("enableMapOnAwake", &VanBehaviour::enableMapOnAwake);
}

void VanBehaviour::Awake() {
    if (enableMapOnAwake) EnableMap();
}

void VanBehaviour::EnableMap() {
    auto* object = map.get();
    if (!object) {
        engine::Log::Error("The van " + gameObject().name() + " has no map to show");
        return;
    }
    object->SetActive(true);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::VanBehaviour)
