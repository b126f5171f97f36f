#pragma once
// Uploads when the local data is dirty. Initialize listens to the storage's
// OnReadyToSaveEvent (and, doing nothing, to the local saver's OnSaveEvent); on each
// ready-to-save, when the local saver is dirty, it uploads the current data and then
// clears the dirty flag, whatever the upload's result. A plain service object: its
// subscriptions end with it, and an upload still running when it goes touches nothing
// of it afterwards.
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

public:
    ~SaveLoadDataIntermediaryService() override { *alive_ = false; }
};

}  // namespace liveops
