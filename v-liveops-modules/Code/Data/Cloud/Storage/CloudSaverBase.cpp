#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudSaverBase.h"

#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "engine/app/Application.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudSaverBase)

void CloudSaverBase::Describe(engine::TypeDescriber<CloudSaverBase>& f) {
    f.field("legacySignUp", &CloudSaverBase::legacySignUp);
    f.inject("cloudStorageManager", &CloudSaverBase::cloudStorageManager, engine::InjectMode::Required);
    f.inject("vLogger", &CloudSaverBase::vLogger, engine::InjectMode::Optional);
}

CloudDictionary CloudSaverBase::SignUpDocument(bool legacy) {
    CloudDictionary document = CloudDictionary::object();
    if (legacy) {
        document["registered"] = true;
        return document;
    }
    CloudDictionary config = CloudDictionary::object();
    config["registered"] = true;
    config["versionSave"] = int32_t{0};
    config["gameVersion"] = engine::Application::Current().version();
    document["Config"] = std::move(config);
    return document;
}

// An empty identity (no storage manager) goes to the back-end as it is; the store
// refuses it.
std::string CloudSaverBase::Identity() { return cloudStorageManager ? cloudStorageManager->ID() : std::string(); }

bool CloudSaverBase::Finish(bool ok) {
    if (ok) onSaveSuccess_.Invoke();
    else onSaveFailure_.Invoke();
    return ok;
}

engine::Task<bool> CloudSaverBase::SaveData() {
    co_await engine::BindOwner(*this);
    onBeforeSave_.Invoke();
    const bool ok = co_await SaveDataSDK(lastDataToBeSaved_, Identity());
    co_return Finish(ok);
}

engine::Task<bool> CloudSaverBase::SaveData(CloudDictionary dataToSave) {
    co_await engine::BindOwner(*this);
    lastDataToBeSaved_ = dataToSave;
    const bool ok = co_await SaveDataSDK(std::move(dataToSave), Identity());
    co_return Finish(ok);
}

engine::Task<bool> CloudSaverBase::SignUp() {
    co_await engine::BindOwner(*this);
    CloudDictionary document = SignUpDocument(legacySignUp);
    CloudLogWithTitle(vLogger, "CLOUD", "Signed up", LoggerColor::BLUE);
    const bool ok = co_await SaveDataSDK(std::move(document), Identity());
    if (ok) onSignUpSuccess_.Invoke();
    else onSignUpFailure_.Invoke();
    co_return Finish(ok);
}

}  // namespace liveops
