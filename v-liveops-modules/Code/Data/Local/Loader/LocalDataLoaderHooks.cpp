/*
 * Connects components to the loader's three events and, on the load event, passes the save records
 * to the deserializer. Each hook subscribes in Awake and runs its virtual handler when the event
 * is raised, so a derived class supplies only the work. The two concrete hooks deserialize first
 * and then ask for a save if CriptoSaveLoad does not report Encrypted().
 */
#include "v-liveops-modules/Code/Data/Local/Loader/LocalDataLoaderHooks.h"

#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/ILocalDataSerializer.h"

namespace liveops {

// Awake must run before the loader raises the event, or that load passes the hook by. The lambda
// holds a raw `this`, and its subscription is kept in a member of the same component.
#define NIVALOR_LOADER_HOOK_IMPL(Name, EventName, Handler)                                               \
    NIVALOR_REGISTER_COMPONENT(Name)                                                                    \
    void Name::Describe(engine::TypeDescriber<Name>& f) {                                               \
        f.inject("localDataLoader", &Name::localDataLoader, engine::InjectMode::Required);              \
    }                                                                                                   \
    void Name::Awake() {                                                                                \
        if (localDataLoader) subscription_ = localDataLoader->EventName().Subscribe([this] { Handler(); }); \
    }

NIVALOR_LOADER_HOOK_IMPL(OnBeforeLoadLocalDataConsequence, OnBeforeLoadEvent, DoOnBeforeLoadConsequence)
NIVALOR_LOADER_HOOK_IMPL(OnLoadLocalDataConsequence, OnLoadEvent, DoOnLoadConsequence)
NIVALOR_LOADER_HOOK_IMPL(OnAfterLoadLocalDataConsequence, OnAfterLoadEvent, DoOnAfterLoadConsequence)
#undef NIVALOR_LOADER_HOOK_IMPL

NIVALOR_REGISTER_COMPONENT(SaveAllLocalDataOnLoad)
NIVALOR_REGISTER_COMPONENT(SaveLocalDataOnLoad)

void SaveAllLocalDataOnLoad::Describe(engine::TypeDescriber<SaveAllLocalDataOnLoad>& f) {
    f.inject("localDataModuleManager", &SaveAllLocalDataOnLoad::localDataModuleManager,
             engine::InjectMode::Required);
    f.inject("localDataSerializer", &SaveAllLocalDataOnLoad::localDataSerializer, engine::InjectMode::Required);
    f.inject("localDataSaver", &SaveAllLocalDataOnLoad::localDataSaver, engine::InjectMode::Required);
}

void SaveAllLocalDataOnLoad::DoOnLoadConsequence() {
    // Every record is deserialized before the save below, because a save raises the before-save
    // event, whose hooks may serialize live values into these records; saving first would
    // serialize values not yet loaded.
    if (localDataModuleManager && localDataSerializer)
        for (const auto& record : localDataModuleManager->SaveDatas())
            if (record) localDataSerializer->DeserializeData(*record);
    // Still runs when the manager or the serializer is null: it depends on the saver and the
    // cipher state alone.
    if (!CriptoSaveLoad::Encrypted() && localDataSaver) localDataSaver->SaveLocalData();
}

void SaveLocalDataOnLoad::Describe(engine::TypeDescriber<SaveLocalDataOnLoad>& f) {
    f.field("localSaveData", &SaveLocalDataOnLoad::localSaveData);
    f.inject("localDataSerializer", &SaveLocalDataOnLoad::localDataSerializer, engine::InjectMode::Required);
    f.inject("localDataSaver", &SaveLocalDataOnLoad::localDataSaver, engine::InjectMode::Required);
}

// Makes the record on the first call from the configured module name and returns the same one from
// then on; a later change to localSaveData does not rename it.
std::shared_ptr<LocalSaveData> SaveLocalDataOnLoad::Record() {
    if (!record_) record_ = std::make_shared<LocalSaveData>(localSaveData.saveDataModuleName);
    return record_;
}

void SaveLocalDataOnLoad::DoOnLoadConsequence() {
    if (localDataSerializer) localDataSerializer->DeserializeData(*Record());
    if (!CriptoSaveLoad::Encrypted() && localDataSaver) localDataSaver->SaveLocalData();
}

}  // namespace liveops
