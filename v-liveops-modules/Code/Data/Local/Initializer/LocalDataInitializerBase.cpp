/*
 * Runs the start-up sequence shared by the initializers.
 */
#include "v-liveops-modules/Code/Data/Local/Initializer/LocalDataInitializerBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataInitializerBase)
NIVALOR_REGISTER_COMPONENT(DummyLocalDataInitializer)

void LocalDataInitializerBase::Initialization() {
    onInitializeEvent_.Invoke();
    // Set between the event and the step: OnInitializeEvent subscribers still see false on a first
    // run, while Initialize already sees true.
    m_initialized = true;
    Initialize();
    onAfterInitializeEvent_.Invoke();
}

}  // namespace liveops
