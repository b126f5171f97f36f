#include "Actors/SimpleLook.h"

#include "engine/core/Instance.h"

namespace game {

void SimpleLook::Awake() { engine::RegisterInstance(instance, *this, engine::InstancePolicy::NewerDestroysOlder); }

void SimpleLook::OnDestroy() { engine::ClearInstance(instance, *this); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SimpleLook)
