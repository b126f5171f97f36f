#pragma once
// The storage identity and its notifications; one instance serves ICloudStorageManager
// and ICloudStorageCallbacks. When its scene starts running it listens to the cloud
// start-up success (IsInitialized becomes true, for good) and to the saver's sign-up
// success (the local save version goes back to 0, silently); both end with it. It
// never raises its own two events itself.
#include <memory>
#include <string>

#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "v-liveops-modules/Code/Data/Local/Listener/LocalDataParameterAsset.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ICloudInitializer;
class ICloudSaver;
class ICloudAuthenticator;
class ICloudEraser;
class ITimeAdapter;
class IVLogger;

class CloudStorageManagerBase : public engine::Component, public ICloudStorageManager, public ICloudStorageCallbacks {
    NIVALOR_COMPONENT(CloudStorageManagerBase, engine::Component)
public:
    static void Describe(engine::TypeDescriber<CloudStorageManagerBase>& f);

    // A fixed storage identity; empty: the device identifier, taken at the first use.
    std::string id;
    std::shared_ptr<LocalDataParameterIntAsset> localSaveVersionParameter;
    bool isInitialized = false;

    ICloudInitializer* cloudInitializer = nullptr;
    ICloudSaver* cloudSaver = nullptr;
    ICloudAuthenticator* cloudAuthenticator = nullptr;
    ICloudEraser* cloudEraser = nullptr;
    ITimeAdapter* timeAdapter = nullptr;
    IVLogger* vLogger = nullptr;

    std::string ID() override;
    int SaveVersion() override;
    bool IsInitialized() const override { return isInitialized; }
    bool UserDataExists() { return !ID().empty(); }

    engine::Event<int>& OnVersionSavedChange() override { return onVersionSavedChange_; }
    engine::Event<>& OnReadyToSaveEvent() override { return onReadyToSave_; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Event<int> onVersionSavedChange_;
    engine::Event<> onReadyToSave_;
    engine::Subscription initializedSubscription_;
    engine::Subscription signUpSubscription_;
};

}  // namespace liveops
