#pragma once
// Uploads when the local data is dirty. Initialize listens to the storage's
// OnReadyToSaveEvent (and, doing nothing, to the local saver's OnSaveEvent); on each
// ready-to-save, when the local saver is dirty, it clears the flag and uploads the
// current data; a failed upload sets the flag again (the data stays due for the next
// ready-to-save), and a change made during the upload (the flag set again) is uploaded
// right after it. One upload at a time: a ready-to-save while one runs does nothing.
// A plain service object: its subscriptions end with it, and an upload still running
// when it goes touches nothing of it afterwards.
#include <memory>

#include "engine/async/Task.h"
#include "engine/di/Container.h"
#include "engine/event/Event.h"

namespace liveops {

class ICloudStorageCallbacks;
class ICloudSaver;
class ILocalDataSaver;
class IVLogger;

class ISaveLoadDataIntermediaryService {
public:
    virtual ~ISaveLoadDataIntermediaryService() = default;
    virtual void Initialize() = 0;
};

class SaveLoadDataIntermediaryService : public ISaveLoadDataIntermediaryService {
public:
    static void Describe(engine::InjectDescriber<SaveLoadDataIntermediaryService>& d);

    ICloudStorageCallbacks* cloudStorageCallbacks = nullptr;
    ICloudSaver* cloudSaver = nullptr;
    ILocalDataSaver* localDataSaver = nullptr;
    IVLogger* vLogger = nullptr;

    void Initialize() override;
    engine::Task<void> OnCloudSave();

private:
    engine::Subscription saveSubscription_;
    engine::Subscription readySubscription_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool uploading_ = false;

public:
    ~SaveLoadDataIntermediaryService() override { *alive_ = false; }
};

}  // namespace liveops
