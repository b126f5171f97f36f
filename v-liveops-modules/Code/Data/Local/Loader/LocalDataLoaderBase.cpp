#include "v-liveops-modules/Code/Data/Local/Loader/LocalDataLoaderBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/IO/ILocalDataIOReader.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataLoaderBase)
NIVALOR_REGISTER_COMPONENT(SingleModuleLocalDataLoader)

void LocalDataLoaderBase::Describe(engine::TypeDescriber<LocalDataLoaderBase>& f) {
    f.inject("dataIOReader", &LocalDataLoaderBase::dataIOReader, engine::InjectMode::Required);
    f.inject("vLogger", &LocalDataLoaderBase::vLogger, engine::InjectMode::Optional);
}

void SingleModuleLocalDataLoader::Describe(engine::TypeDescriber<SingleModuleLocalDataLoader>& f) {
    f.inject("localDataModuleManager", &SingleModuleLocalDataLoader::localDataModuleManager,
             engine::InjectMode::Required);
}

void LocalDataLoaderBase::Raise(engine::Event<>& event, const char* name) {
    try {
        event.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Local data load: a listener of ") + name + " failed: " + e.what());
    }
}

void LocalDataLoaderBase::LoadLocalData() {
    if (loading_) {
        engine::Log::Warning("Local data load asked for while loading; skipped");
        return;
    }
    loading_ = true;
    if (vLogger) vLogger->LogWithTitle("LOCAL SAVE", "Load data", LoggerColor::WHITE, this);
    Raise(onBeforeLoadEvent_, "OnBeforeLoadEvent");
    try {
        Load();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Local data load failed: ") + e.what());
    }
    Raise(onLoadEvent_, "OnLoadEvent");
    Raise(onAfterLoadEvent_, "OnAfterLoadEvent");
    loading_ = false;
}

std::shared_ptr<LocalSaveData> LocalDataLoaderBase::Load(const LocalSaveData& saveData) {
    if (!dataIOReader) {
        engine::Log::Error("Local data load: no reader bound");
        return nullptr;
    }
    return dataIOReader->Load(saveData.saveDataModuleName);
}

void SingleModuleLocalDataLoader::Load() {
    if (!localDataModuleManager) return;
    for (const auto& record : localDataModuleManager->SaveDatas()) {
        if (!record) continue;
        std::shared_ptr<LocalSaveData> loaded;
        try {
            loaded = LocalDataLoaderBase::Load(*record);
        } catch (const std::exception& e) {
            engine::Log::Error("Save module " + record->saveDataModuleName + " could not be loaded: " + e.what());
            continue;
        }
        if (!loaded) {
            if (vLogger)
                vLogger->LogWithTitle("LOCAL SAVE", "No stored data for " + record->saveDataModuleName,
                                      LoggerColor::WHITE, this);
            continue;
        }
        if (loaded->saveDataModuleName != record->saveDataModuleName) {
            engine::Log::Warning("Save module " + record->saveDataModuleName + " was stored under the name \"" +
                                 loaded->saveDataModuleName.substr(0, 64) + "\"; it is kept under its own name");
            loaded->saveDataModuleName = record->saveDataModuleName;
        }
        record->AdoptLoaded(std::move(*loaded));
    }
}

}  // namespace liveops
