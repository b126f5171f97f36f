/*
 * Erases stored modules in two stages: EraseLocalData raises the erase event, then calls the
 * subclass's Erase(), which here passes each of the manager's records to the per-record overload.
 * The records serve only to supply module names.
 */
#include "v-liveops-modules/Code/Data/Local/Eraser/LocalDataEraserBase.h"

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/IO/ILocalDataIORemover.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataEraserBase)
NIVALOR_REGISTER_COMPONENT(SingleModuleLocalDataEraser)

void LocalDataEraserBase::Describe(engine::TypeDescriber<LocalDataEraserBase>& f) {
    f.inject("dataManager", &LocalDataEraserBase::dataManager, engine::InjectMode::Required);
}

void SingleModuleLocalDataEraser::Describe(engine::TypeDescriber<SingleModuleLocalDataEraser>& f) {
    f.inject("localDataModuleManager", &SingleModuleLocalDataEraser::localDataModuleManager,
             engine::InjectMode::Required);
}

bool LocalDataEraserBase::EraseLocalData() {
    // Raised before the removal, so a listener can stop a saver first, and raised whether or not
    // the removal then succeeds.
    onErase_.Invoke();
    return Erase();
}

bool LocalDataEraserBase::Erase(const LocalSaveData& saveData) {
    if (!dataManager) {
        engine::Log::Error("Local data erase: no remover bound");
        return false;
    }
    bool removed = dataManager->Erase(saveData.saveDataModuleName);
    // A module that had nothing stored also counts as erased, so a repeated erase can still return
    // true.
    return removed || !dataManager->HasStoredData(saveData.saveDataModuleName);
}

bool SingleModuleLocalDataEraser::Erase() {
    if (!localDataModuleManager) return false;
    bool allGone = true;
    // A failure does not end the loop, so the remaining modules are still erased. Null records are
    // skipped.
    for (const auto& record : localDataModuleManager->SaveDatas())
        if (record && !LocalDataEraserBase::Erase(*record)) allGone = false;
    return allGone;
}

}  // namespace liveops
