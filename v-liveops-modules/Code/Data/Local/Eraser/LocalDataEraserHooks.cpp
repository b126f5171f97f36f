/*
 * Runs reactions to an erase: Awake subscribes to the injected eraser's event, and the virtual
 * DoOnEraseData does the work, which in DisableLocalDataSaverOnErase is switching a saver off.
 */
#include "v-liveops-modules/Code/Data/Local/Eraser/LocalDataEraserHooks.h"

#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverBase.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnEraseConsequence)
NIVALOR_REGISTER_COMPONENT(DisableLocalDataSaverOnErase)

void OnEraseConsequence::Describe(engine::TypeDescriber<OnEraseConsequence>& f) {
    f.inject("localDataEraser", &OnEraseConsequence::localDataEraser, engine::InjectMode::Required);
}
void OnEraseConsequence::Awake() {
    // Without an eraser nothing is subscribed, and DoOnEraseData is not called from here.
    if (localDataEraser) subscription_ = localDataEraser->OnErase().Subscribe([this] { DoOnEraseData(); });
}

void DisableLocalDataSaverOnErase::Describe(engine::TypeDescriber<DisableLocalDataSaverOnErase>& f) {
    f.field("localDataSaver", &DisableLocalDataSaverOnErase::localDataSaver);
}
void DisableLocalDataSaverOnErase::DoOnEraseData() {
    if (auto* saver = localDataSaver.get()) saver->SetServiceState(false);
}

}  // namespace liveops
