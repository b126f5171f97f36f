#pragma once
// The order of the upload steps around the back-end step SaveDataSDK(data, identity).
// SaveData(): OnCloudBeforeSaveEvent, then the upload of LastDataToBeSaved. SaveData(d):
// LastDataToBeSaved = d, then its upload (no before-save event). SignUp: log "Signed
// up", then the upload of the sign-up document (LastDataToBeSaved is left alone); on
// true OnSignUpSuccessEvent then OnCloudSaveSuccessEvent, on false the two failure
// events. The identity is the storage manager's ID. Uploads never overlap: one asked
// for while another runs waits for it to end, then runs (in the order asked).
#include <optional>

#include <nlohmann/json.hpp>

#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudSaver.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ICloudStorageManager;
class IVLogger;

class CloudSaverBase : public engine::Component, public ICloudSaver {
    NIVALOR_COMPONENT(CloudSaverBase, engine::Component)
public:
    static void Describe(engine::TypeDescriber<CloudSaverBase>& f);

    // The sign-up document: {"Config": {"registered": true, "versionSave": 0,
    // "gameVersion": <application version>}}, or {"registered": true} when legacy.
    static CloudDictionary SignUpDocument(bool legacy);

    bool legacySignUp = false;
    ICloudStorageManager* cloudStorageManager = nullptr;
    IVLogger* vLogger = nullptr;

    engine::Event<>& OnSignUpSuccessEvent() override { return onSignUpSuccess_; }
    engine::Event<>& OnSignUpFailureEvent() override { return onSignUpFailure_; }
    engine::Event<>& OnCloudBeforeSaveEvent() override { return onBeforeSave_; }
    engine::Event<>& OnCloudSaveSuccessEvent() override { return onSaveSuccess_; }
    engine::Event<>& OnCloudSaveFailureEvent() override { return onSaveFailure_; }
    CloudDictionary& LastDataToBeSaved() override { return lastDataToBeSaved_; }
    void SetLastDataToBeSaved(CloudDictionary data) override { lastDataToBeSaved_ = std::move(data); }
    bool SaveDataOnExit() const override { return saveDataOnExit_; }
    void SetSaveDataOnExit(bool value) override { saveDataOnExit_ = value; }

    engine::Task<bool> SaveData() override;
    engine::Task<bool> SaveData(CloudDictionary dataToSave) override;
    engine::Task<bool> SignUp() override;

protected:
    // Uploads `data` as the document of storage identity `user`; true on success.
    virtual engine::Task<bool> SaveDataSDK(CloudDictionary data, std::string user) = 0;

private:
    // The current LastDataToBeSaved (after the before-save event), a given dictionary, or
    // the sign-up document.
    enum class UploadKind { Current, Given, SignUp };
    engine::Task<bool> RunUpload(UploadKind kind, CloudDictionary given);
    std::string Identity();
    bool Finish(bool ok);
    // BeginUpload waits until no upload runs and marks one running; EndUpload ends it
    // and lets the next waiter in.
    engine::Task<void> BeginUpload();
    void EndUpload();

    engine::Event<> onSignUpSuccess_;
    engine::Event<> onSignUpFailure_;
    engine::Event<> onBeforeSave_;
    engine::Event<> onSaveSuccess_;
    engine::Event<> onSaveFailure_;
    CloudDictionary lastDataToBeSaved_ = CloudDictionary::object();
    bool saveDataOnExit_ = true;
    bool uploading_ = false;
    std::optional<engine::TaskCompletionSource<bool>> uploadEnded_;
};

}  // namespace liveops
