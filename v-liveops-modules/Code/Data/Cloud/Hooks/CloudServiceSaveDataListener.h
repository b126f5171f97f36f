#pragma once
// Keeps the local save-version and game-version values. Once the local data is loaded
// (and the listener's delay has passed) it binds `saveVersion` to the top-level int of
// its name (0 when new) and `gameVersion` to the top-level string of its name (the
// application's version when new); its parent asset is not used. Whenever the storage
// reports a saved version it writes it and the current application version, silently.
#include <memory>

#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "v-liveops-modules/Code/Data/Local/Listener/DataSaverListener.h"

namespace liveops {

class CloudServiceSaveDataListener : public DataSaverListener {
    NIVALOR_COMPONENT(CloudServiceSaveDataListener, DataSaverListener)
public:
    static void Describe(engine::TypeDescriber<CloudServiceSaveDataListener>& f) {
        f.inject("cloudStorageCallbacks", &CloudServiceSaveDataListener::cloudStorageCallbacks,
                 engine::InjectMode::Optional);
        f.inject("cloudStorageManager", &CloudServiceSaveDataListener::cloudStorageManager,
                 engine::InjectMode::Optional);
    }

    std::shared_ptr<LocalDataParameterIntAsset> saveVersion;
    std::shared_ptr<LocalDataParameterStringAsset> gameVersion;
    ICloudStorageCallbacks* cloudStorageCallbacks = nullptr;
    ICloudStorageManager* cloudStorageManager = nullptr;

    void Awake() override;
    void OnVersionChange(int time);
    virtual void Refresh() {}

protected:
    void Initialized() override;

private:
    engine::Subscription versionSubscription_;
};

}  // namespace liveops
