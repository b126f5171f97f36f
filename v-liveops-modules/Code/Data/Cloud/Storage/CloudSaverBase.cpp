/*
 * Runs uploads one at a time and reports their outcome through events. Both SaveData overloads and
 * SignUp go into RunUpload, which takes the turn in BeginUpload, picks the payload, hands it to
 * SaveDataSDK and raises the outcome events before EndUpload gives the turn back. The turn is held
 * in uploading_ and uploadEnded_, so each BeginUpload that completes must be matched by one
 * EndUpload.
 */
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

engine::Task<void> CloudSaverBase::BeginUpload() {
    co_await engine::BindOwner(*this);
    // A loop and not a single check: several waiters can be woken by the same completion, and the
    // first one sets uploading_ again, so the others must wait on the new uploadEnded_.
    while (uploading_) {
        engine::Task<bool> ended = uploadEnded_->Task();
        co_await ended;
    }
    uploading_ = true;
    uploadEnded_.emplace();
}

void CloudSaverBase::EndUpload() {
    uploading_ = false;
    // The source is moved out before it is completed because a waiter resumed by TrySetResult may
    // put a new source into uploadEnded_; resetting the member afterwards would destroy that one.
    std::optional<engine::TaskCompletionSource<bool>> ended = std::move(uploadEnded_);
    uploadEnded_.reset();
    if (ended) ended->TrySetResult(true);  // resumes the first waiter, which takes the turn
}

engine::Task<bool> CloudSaverBase::SaveData() { return RunUpload(UploadKind::Current, {}); }

engine::Task<bool> CloudSaverBase::SaveData(CloudDictionary dataToSave) {
    return RunUpload(UploadKind::Given, std::move(dataToSave));
}

engine::Task<bool> CloudSaverBase::SignUp() { return RunUpload(UploadKind::SignUp, {}); }

engine::Task<bool> CloudSaverBase::RunUpload(UploadKind kind, CloudDictionary given) {
    co_await engine::BindOwner(*this);
    engine::Task<void> turn = BeginUpload();
    co_await turn;
    bool result = false;
    try {
        CloudDictionary payload;
        switch (kind) {
        case UploadKind::Current:
            onBeforeSave_.Invoke();
            // A copy, so later edits to LastDataToBeSaved do not change the upload already under
            // way.
            payload = lastDataToBeSaved_;
            break;
        case UploadKind::Given:
            lastDataToBeSaved_ = given;
            payload = std::move(given);
            break;
        case UploadKind::SignUp:
            payload = SignUpDocument(legacySignUp);
            CloudLogWithTitle(vLogger, "CLOUD", "Signed up", LoggerColor::BLUE);
            break;
        }
        engine::Task<bool> upload = SaveDataSDK(std::move(payload), Identity());
        const bool ok = co_await upload;
        if (kind == UploadKind::SignUp) {
            if (ok) onSignUpSuccess_.Invoke();
            else onSignUpFailure_.Invoke();
        }
        // Still inside the try block, so an exception from a subscriber also reaches the catch
        // below and gives the turn back; otherwise later uploads would wait forever.
        result = Finish(ok);
    } catch (...) {
        EndUpload();
        throw;
    }
    EndUpload();
    co_return result;
}

}  // namespace liveops
