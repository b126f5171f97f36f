/*
 * Runs a save as a fixed sequence: the before-save event, the save event, then one write per
 * module record through the bound writer. The base class owns the events, the error handling and
 * the dirty flag fed by the writer, while the derived class chooses the records. A save also
 * starts from OnDisable when canSave and forceSaveOnDisable are both set.
 */
#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/IO/ILocalDataIOWriter.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataSaverBase)
NIVALOR_REGISTER_COMPONENT(SingleModuleLocalDataSaver)

void LocalDataSaverBase::Describe(engine::TypeDescriber<LocalDataSaverBase>& f) {
    f.field("forceSaveOnDisable", &LocalDataSaverBase::forceSaveOnDisable);
    f.inject("localDataWriter", &LocalDataSaverBase::localDataWriter, engine::InjectMode::Required);
    f.inject("vLogger", &LocalDataSaverBase::vLogger, engine::InjectMode::Optional);
}

void SingleModuleLocalDataSaver::Describe(engine::TypeDescriber<SingleModuleLocalDataSaver>& f) {
    f.inject("localDataModuleManager", &SingleModuleLocalDataSaver::localDataModuleManager,
             engine::InjectMode::Required);
}

void LocalDataSaverBase::OnEnable() {
    if (localDataWriter)
        dirtySubscription_ = localDataWriter->OnIsDirty().Subscribe([this](bool dirty) { DoOnDirty(dirty); });
}

void LocalDataSaverBase::OnDisable() {
    // Dropped before the last save, so the report of that write no longer reaches DoOnDirty.
    dirtySubscription_.Reset();
    if (canSave && forceSaveOnDisable) SaveLocalData();
}

void LocalDataSaverBase::DoOnDirty(bool isDirty) {
    if (isDirty) isDirty_ = true;
}

void LocalDataSaverBase::SaveLocalData() {
    if (vLogger) vLogger->LogWithTitle("LOCAL SAVE", "Save data", LoggerColor::WHITE, this);
    // A std::exception that gets out of either event skips the write; it is logged here instead of
    // reaching the caller.
    try {
        onBeforeSaveEvent_.Invoke();
        onSaveEvent_.Invoke();
        Save();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Local data save failed: ") + e.what());
    }
}

bool LocalDataSaverBase::Save(const LocalSaveData& saveData) {
    if (!localDataWriter) {
        engine::Log::Error("Local data save: no writer bound");
        return false;
    }
    bool saved = localDataWriter->Save(saveData, saveData.saveDataModuleName);
    if (!saved) engine::Log::Error("Save module " + saveData.saveDataModuleName + " was not saved");
    return saved;
}

void SingleModuleLocalDataSaver::Save() {
    if (!localDataModuleManager) return;
    // A failed write returns false and the loop goes on, so one module that cannot be written does
    // not hold back the next.
    for (const auto& record : localDataModuleManager->SaveDatas())
        if (record) LocalDataSaverBase::Save(*record);
}

}  // namespace liveops
