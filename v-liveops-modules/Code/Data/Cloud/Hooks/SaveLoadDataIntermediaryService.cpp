#include "v-liveops-modules/Code/Data/Cloud/Hooks/SaveLoadDataIntermediaryService.h"

#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudSaver.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"

namespace liveops {

void SaveLoadDataIntermediaryService::Describe(engine::InjectDescriber<SaveLoadDataIntermediaryService>& d) {
    d.inject("cloudStorageCallbacks", &SaveLoadDataIntermediaryService::cloudStorageCallbacks, engine::InjectMode::Required);
    d.inject("cloudSaver", &SaveLoadDataIntermediaryService::cloudSaver, engine::InjectMode::Required);
    d.inject("localDataSaver", &SaveLoadDataIntermediaryService::localDataSaver, engine::InjectMode::Required);
    d.inject("vLogger", &SaveLoadDataIntermediaryService::vLogger, engine::InjectMode::Optional);
}

void SaveLoadDataIntermediaryService::Initialize() {
    if (localDataSaver) saveSubscription_ = localDataSaver->OnSaveEvent().Subscribe([] {});
    if (cloudStorageCallbacks)
        readySubscription_ = cloudStorageCallbacks->OnReadyToSaveEvent().Subscribe([this] { (void)OnCloudSave(); });
}

engine::Task<void> SaveLoadDataIntermediaryService::OnCloudSave() {
    std::shared_ptr<bool> alive = alive_;
    CloudLogWithTitle(vLogger, "SAVE LOAD INTERMEDIARY", "OnCloudSave", LoggerColor::GREEN);
    if (!localDataSaver || !cloudSaver || !localDataSaver->IsDirty()) co_return;
    CloudLogWithTitle(vLogger, "SAVE LOAD INTERMEDIARY", "OnCloudSave - Is Dirty", LoggerColor::GREEN);
    engine::Task<bool> upload = cloudSaver->SaveData();
    try {
        (void)co_await upload;
    } catch (...) {
        if (*alive) localDataSaver->SetIsDirty(false);
        throw;
    }
    if (*alive) localDataSaver->SetIsDirty(false);
}

}  // namespace liveops
