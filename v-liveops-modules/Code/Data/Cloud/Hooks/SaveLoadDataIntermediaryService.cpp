/*
 * Turns the storage's ready-to-save event into uploads of dirty local data. The event starts
 * OnCloudSave as a detached task, which loops until the dirty flag stays clear; uploading_ keeps a
 * second run out while the first is suspended.
 */
#include "v-liveops-modules/Code/Data/Cloud/Hooks/SaveLoadDataIntermediaryService.h"
#include "v-liveops-modules/Code/Utils/Tasks/DetachedTask.h"

#include <exception>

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
        readySubscription_ = cloudStorageCallbacks->OnReadyToSaveEvent().Subscribe([this] { Detach(OnCloudSave(), "Cloud upload"); });
}

engine::Task<void> SaveLoadDataIntermediaryService::OnCloudSave() {
    // This copy lives in the coroutine, so it can still be read after the service is destroyed and
    // its destructor has set the flag to false.
    std::shared_ptr<bool> alive = alive_;
    CloudLogWithTitle(vLogger, "SAVE LOAD INTERMEDIARY", "OnCloudSave", LoggerColor::GREEN);
    if (!localDataSaver || !cloudSaver || !localDataSaver->IsDirty() || uploading_) co_return;
    CloudLogWithTitle(vLogger, "SAVE LOAD INTERMEDIARY", "OnCloudSave - Is Dirty", LoggerColor::GREEN);
    uploading_ = true;
    while (localDataSaver->IsDirty()) {
        // Cleared before the upload, not after, or a change made meanwhile would be lost. Example:
        // a change during the first upload sets the flag, the second pass uploads it, and the loop
        // then ends.
        localDataSaver->SetIsDirty(false);  // a change from here on sets it again
        engine::Task<bool> upload = cloudSaver->SaveData();
        bool uploaded = false;
        std::exception_ptr error;
        try {
            uploaded = co_await upload;
        } catch (...) {
            error = std::current_exception();
        }
        // Must come before any member is touched after the wait; on a destroyed service even a
        // caught error is dropped.
        if (!*alive) co_return;
        if (!uploaded) {
            // A false result and an exception both restore the state first; only then is the
            // exception passed on to the detached task.
            localDataSaver->SetIsDirty(true);
            uploading_ = false;
            if (error) std::rethrow_exception(error);
            co_return;
        }
    }
    uploading_ = false;
}

}  // namespace liveops
