/*
 * Supplies the storage identity and save version, and keeps two pieces of state in step with cloud
 * events. Start subscribes to the initializer and the saver where they are present, and OnDestroy
 * drops both subscriptions. ID() fills the id field on demand, so the identity is settled by its
 * first caller.
 */
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudStorageManagerBase.h"

#include "v-liveops-modules/Code/Data/Cloud/Authentication/ICloudAuthenticator.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/ICloudInitializer.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudEraser.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudSaver.h"
#include "v-liveops-modules/Code/Utils/Identifier/Identifier.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"
#include "v-liveops-modules/Code/Utils/Time/ITimeAdapter.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudStorageManagerBase)

void CloudStorageManagerBase::Describe(engine::TypeDescriber<CloudStorageManagerBase>& f) {
    f.field("id", &CloudStorageManagerBase::id);
    f.inject("cloudInitializer", &CloudStorageManagerBase::cloudInitializer, engine::InjectMode::Optional);
    f.inject("cloudSaver", &CloudStorageManagerBase::cloudSaver, engine::InjectMode::Optional);
    f.inject("cloudAuthenticator", &CloudStorageManagerBase::cloudAuthenticator, engine::InjectMode::Optional);
    f.inject("cloudEraser", &CloudStorageManagerBase::cloudEraser, engine::InjectMode::Optional);
    f.inject("timeAdapter", &CloudStorageManagerBase::timeAdapter, engine::InjectMode::Optional);
    f.inject("vLogger", &CloudStorageManagerBase::vLogger, engine::InjectMode::Optional);
}

std::string CloudStorageManagerBase::ID() {
    // The generated identifier is stored in id, so later calls return the same value without
    // asking Identifier again. UserDataExists goes through here too and can therefore be the call
    // that fills it.
    if (id.empty()) id = Identifier::unique();
    return id;
}

int CloudStorageManagerBase::SaveVersion() {
    // Without a parameter asset the result is 0, the same number a fresh sign-up sets, so only the
    // error log tells the two cases apart.
    if (!localSaveVersionParameter) {
        engine::Log::Error("CloudStorageManagerBase on " + gameObject().name() + " has no save-version parameter");
        return 0;
    }
    return localSaveVersionParameter->Content();
}

void CloudStorageManagerBase::Start() {
    if (cloudInitializer)
        initializedSubscription_ = cloudInitializer->OnInitializeCloudSuccessEvent().Subscribe([this] { isInitialized = true; });
    if (cloudSaver)
        signUpSubscription_ = cloudSaver->OnSignUpSuccessEvent().Subscribe([this] {
            if (localSaveVersionParameter) localSaveVersionParameter->SetValue(0, false);
        });
}

void CloudStorageManagerBase::OnDestroy() {
    // Both handlers capture this, so they must be gone before the component is.
    initializedSubscription_.Reset();
    signUpSubscription_.Reset();
}

}  // namespace liveops
