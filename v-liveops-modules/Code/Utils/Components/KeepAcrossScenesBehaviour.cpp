/*
 * Marks its own object in Awake so that scene loads do not destroy it.
 */
#include "v-liveops-modules/Code/Utils/Components/KeepAcrossScenesBehaviour.h"

#include "engine/core/World.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(KeepAcrossScenesBehaviour)

void KeepAcrossScenesBehaviour::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace liveops
