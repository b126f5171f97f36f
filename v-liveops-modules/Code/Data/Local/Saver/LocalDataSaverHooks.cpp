/*
 * Connects components to the saver's two events and fills the save records before they are
 * written. The two base hooks subscribe in Awake and forward the event to a virtual handler. Of
 * the serializing hooks, one covers every record of the module manager and two keep a record of
 * their own. All but SerializeDataOnBeforeSave first ask for a load when the initializer does not
 * report Initialized().
 */
#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverHooks.h"

#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Initializer/ILocalDataInitializer.h"
#include "v-liveops-modules/Code/Data/Local/Loader/ILocalDataLoader.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/ILocalDataSerializer.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnBeforeSaveLocalDataConsequence)
NIVALOR_REGISTER_COMPONENT(OnSaveLocalDataConsequence)
NIVALOR_REGISTER_COMPONENT(LoadAllLocalDataBeforeSave)
NIVALOR_REGISTER_COMPONENT(SerializeLocalDataBeforeSave)
NIVALOR_REGISTER_COMPONENT(SerializeDataOnBeforeSave)

void OnBeforeSaveLocalDataConsequence::Describe(engine::TypeDescriber<OnBeforeSaveLocalDataConsequence>& f) {
    f.inject("localDataSaver", &OnBeforeSaveLocalDataConsequence::localDataSaver, engine::InjectMode::Required);
}
// Must run before the first save, as an event raised earlier does not reach the handler. The
// lambda holds a raw `this`, with its subscription kept in the same component.
void OnBeforeSaveLocalDataConsequence::Awake() {
    if (localDataSaver)
        subscription_ = localDataSaver->OnBeforeSaveEvent().Subscribe([this] { DoOnBeforeSaveConsequence(); });
}

void OnSaveLocalDataConsequence::Describe(engine::TypeDescriber<OnSaveLocalDataConsequence>& f) {
    f.inject("localDataSaver", &OnSaveLocalDataConsequence::localDataSaver, engine::InjectMode::Required);
}
// In LocalDataSaverBase this event follows the before-save event and still precedes the write.
void OnSaveLocalDataConsequence::Awake() {
    if (localDataSaver) subscription_ = localDataSaver->OnSaveEvent().Subscribe([this] { DoOnSaveConsequence(); });
}

namespace {
void LoadIfNotInitialized(ILocalDataInitializer* initializer, ILocalDataLoader* loader, IVLogger* logger,
                          const engine::Object* context) {
    // Nothing happens when the data is initialized or when either service is null; a missing
    // logger drops only the message. The flag is read here, not set: while it stays false, each
    // save asks for a load again.
    if (!initializer || initializer->Initialized() || !loader) return;
    if (logger) logger->LogWithTitle("LOCAL SAVE", "Initialize data", LoggerColor::WHITE, context);
    loader->LoadLocalData();
}
}  // namespace

void LoadAllLocalDataBeforeSave::Describe(engine::TypeDescriber<LoadAllLocalDataBeforeSave>& f) {
    f.inject("localDataInitializer", &LoadAllLocalDataBeforeSave::localDataInitializer,
             engine::InjectMode::Required);
    f.inject("localDataLoader", &LoadAllLocalDataBeforeSave::localDataLoader, engine::InjectMode::Required);
    f.inject("localDataModuleManager", &LoadAllLocalDataBeforeSave::localDataModuleManager,
             engine::InjectMode::Required);
    f.inject("localDataSerializer", &LoadAllLocalDataBeforeSave::localDataSerializer, engine::InjectMode::Required);
    f.inject("vLogger", &LoadAllLocalDataBeforeSave::vLogger, engine::InjectMode::Optional);
}
void LoadAllLocalDataBeforeSave::DoOnBeforeSaveConsequence() {
    // The load comes first because the other order would serialize live values that have not yet
    // taken their stored ones. If a load hook started this save, LocalDataLoaderBase skips the
    // nested load with a warning.
    LoadIfNotInitialized(localDataInitializer, localDataLoader, vLogger, this);
    // The load above is asked for even when one of these is null; only the serialization is
    // dropped.
    if (!localDataModuleManager || !localDataSerializer) return;
    for (const auto& record : localDataModuleManager->SaveDatas())
        if (record) localDataSerializer->SerializeData(*record);
}

void SerializeLocalDataBeforeSave::Describe(engine::TypeDescriber<SerializeLocalDataBeforeSave>& f) {
    f.field("localSaveData", &SerializeLocalDataBeforeSave::localSaveData);
    f.inject("localDataInitializer", &SerializeLocalDataBeforeSave::localDataInitializer,
             engine::InjectMode::Required);
    f.inject("localDataLoader", &SerializeLocalDataBeforeSave::localDataLoader, engine::InjectMode::Required);
    f.inject("localDataSerializer", &SerializeLocalDataBeforeSave::localDataSerializer,
             engine::InjectMode::Required);
    f.inject("vLogger", &SerializeLocalDataBeforeSave::vLogger, engine::InjectMode::Optional);
}
// The record is made once, from the module name set at the first call, and shared with later
// callers.
std::shared_ptr<LocalSaveData> SerializeLocalDataBeforeSave::Record() {
    if (!record_) record_ = std::make_shared<LocalSaveData>(localSaveData.saveDataModuleName);
    return record_;
}
void SerializeLocalDataBeforeSave::DoOnBeforeSaveConsequence() {
    LoadIfNotInitialized(localDataInitializer, localDataLoader, vLogger, this);
    if (localDataSerializer) localDataSerializer->SerializeData(*Record());
}

void SerializeDataOnBeforeSave::Describe(engine::TypeDescriber<SerializeDataOnBeforeSave>& f) {
    f.field("localSaveData", &SerializeDataOnBeforeSave::localSaveData);
    f.inject("localDataSerializer", &SerializeDataOnBeforeSave::localDataSerializer, engine::InjectMode::Required);
}
std::shared_ptr<LocalSaveData> SerializeDataOnBeforeSave::Record() {
    if (!record_) record_ = std::make_shared<LocalSaveData>(localSaveData.saveDataModuleName);
    return record_;
}
// Serializes without asking the initializer or the loader, so a load that has to come first must
// be started elsewhere.
void SerializeDataOnBeforeSave::DoOnBeforeSaveConsequence() {
    if (localDataSerializer) localDataSerializer->SerializeData(*Record());
}

}  // namespace liveops
