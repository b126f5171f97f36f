/*
 * Runs a reaction just before sign-out; the saving form starts an upload and gives its task to the
 * authenticator to wait on.
 */
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudSignOutHooks.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnBeforeCloudSignOut)
NIVALOR_REGISTER_COMPONENT(SaveCloudDataBeforeCloudSignOut)

void OnBeforeCloudSignOut::Awake() {
    if (cloudAuthenticator)
        subscription_ = cloudAuthenticator->OnBeforeSignOutEvent().Subscribe([this] { BeforeSignOut(); });
}

void SaveCloudDataBeforeCloudSignOut::BeforeSignOut() {
    if (!forceSaveOnExit || !cloudSaver || !cloudSaver->SaveDataOnExit()) return;
    engine::Task<void> upload = UploadBeforeSignOut();
    // Moving the task passes its ownership on, so this method returns at once while the upload is
    // still running.
    cloudAuthenticator->WaitBeforeSignOut(std::move(upload));
}

engine::Task<void> SaveCloudDataBeforeCloudSignOut::UploadBeforeSignOut() {
    co_await engine::BindOwner(*this);
    co_await cloudSaver->SaveData();
}

}  // namespace liveops
