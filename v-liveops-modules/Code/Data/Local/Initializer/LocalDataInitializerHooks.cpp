/*
 * Connects the initializer to the rest of the local data. InitializeLocalDataOnStart begins the
 * sequence, and the two consequence bases subscribe to its events in Awake and forward them to a
 * virtual method. LoadLocalDataOnAfterInitialize uses this to start the load once initialisation
 * is over.
 */
#include "v-liveops-modules/Code/Data/Local/Initializer/LocalDataInitializerHooks.h"

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/Initializer/LocalDataInitializerBase.h"
#include "v-liveops-modules/Code/Data/Local/Loader/ILocalDataLoader.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnInitializeConsequence)
NIVALOR_REGISTER_COMPONENT(OnAfterInitializeConsequence)
NIVALOR_REGISTER_COMPONENT(LoadLocalDataOnAfterInitialize)
NIVALOR_REGISTER_COMPONENT(InitializeLocalDataOnStart)

void OnInitializeConsequence::Describe(engine::TypeDescriber<OnInitializeConsequence>& f) {
    f.inject("localDataInitializer", &OnInitializeConsequence::localDataInitializer, engine::InjectMode::Required);
}
void OnInitializeConsequence::Awake() {
    // Without an initializer the hook makes no subscription and never reacts.
    if (localDataInitializer)
        subscription_ = localDataInitializer->OnInitializeEvent().Subscribe([this] { DoOnInitializeLocalData(); });
}

void OnAfterInitializeConsequence::Describe(engine::TypeDescriber<OnAfterInitializeConsequence>& f) {
    f.inject("localDataInitializer", &OnAfterInitializeConsequence::localDataInitializer,
             engine::InjectMode::Required);
}
void OnAfterInitializeConsequence::Awake() {
    if (localDataInitializer)
        subscription_ =
            localDataInitializer->OnAfterInitializeEvent().Subscribe([this] { DoOnAfterInitializeEvent(); });
}

void LoadLocalDataOnAfterInitialize::Describe(engine::TypeDescriber<LoadLocalDataOnAfterInitialize>& f) {
    f.inject("localDataLoader", &LoadLocalDataOnAfterInitialize::localDataLoader, engine::InjectMode::Required);
}
void LoadLocalDataOnAfterInitialize::DoOnAfterInitializeEvent() {
    // Runs inside the after-initialise event, when Initialized is already true.
    if (localDataLoader) localDataLoader->LoadLocalData();
}

void InitializeLocalDataOnStart::Describe(engine::TypeDescriber<InitializeLocalDataOnStart>& f) {
    f.field("localDataInitializer", &InitializeLocalDataOnStart::localDataInitializer);
    // Optional, because the field above may name the initializer instead.
    f.inject("boundInitializer", &InitializeLocalDataOnStart::boundInitializer, engine::InjectMode::Optional);
}
// Hooks must have run their Awake before this point, since they subscribe there and react to the
// events raised from here.
void InitializeLocalDataOnStart::Start() {
    engine::Log::Debug("(1) Initialize Local Data!");
    ILocalDataInitializer* initializer = localDataInitializer.get();
    // The initializer set in the field wins; the injected one is used only when the field gives
    // null.
    if (!initializer) initializer = boundInitializer;
    if (initializer) initializer->Initialization();
    else engine::Log::Error("InitializeLocalDataOnStart: no initializer set");
}

}  // namespace liveops
