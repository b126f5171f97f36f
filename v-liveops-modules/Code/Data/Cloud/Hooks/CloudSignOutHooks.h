#pragma once
// Hooks on the authenticator's before-sign-out event (subscribed when created, ended
// with the component).
//
// SaveCloudDataBeforeCloudSignOut uploads the current data before the player signs out
// when forceSaveOnExit is set and the saver still wants to save on exit (a cloud erase
// turns that off). The upload is handed to the authenticator, so the sign-out waits
// for it (bounded by the authenticator) instead of leaving it to run on a signed-out
// store.
#include "v-liveops-modules/Code/Data/Cloud/Authentication/ICloudAuthenticator.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudSaver.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class OnBeforeCloudSignOut : public engine::Component {
    NIVALOR_COMPONENT(OnBeforeCloudSignOut, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnBeforeCloudSignOut>& f) {
        f.inject("cloudAuthenticator", &OnBeforeCloudSignOut::cloudAuthenticator, engine::InjectMode::Required);
    }
    ICloudAuthenticator* cloudAuthenticator = nullptr;
    void Awake() override;

protected:
    virtual void BeforeSignOut() = 0;

private:
    engine::Subscription subscription_;
};

class SaveCloudDataBeforeCloudSignOut : public OnBeforeCloudSignOut {
    NIVALOR_COMPONENT(SaveCloudDataBeforeCloudSignOut, OnBeforeCloudSignOut)
public:
    static void Describe(engine::TypeDescriber<SaveCloudDataBeforeCloudSignOut>& f) {
        f.field("forceSaveOnExit", &SaveCloudDataBeforeCloudSignOut::forceSaveOnExit);
        f.inject("cloudSaver", &SaveCloudDataBeforeCloudSignOut::cloudSaver, engine::InjectMode::Required);
    }
    bool forceSaveOnExit = false;
    ICloudSaver* cloudSaver = nullptr;

protected:
    void BeforeSignOut() override;

private:
    engine::Task<void> UploadBeforeSignOut();
};

}  // namespace liveops
