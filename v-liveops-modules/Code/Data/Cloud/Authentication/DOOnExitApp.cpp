/*
 * Registers the exit components and ties the exit work to the authenticator's whole sign-out,
 * including its wait for handed-over work; without an authenticator it ends at once.
 */
#include "v-liveops-modules/Code/Data/Cloud/Authentication/DOOnExitApp.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(DOOnExitApp)
NIVALOR_REGISTER_COMPONENT(CloudSignoutOnExitApp)

engine::Task<void> CloudSignoutOnExitApp::DOExitApp() {
    co_await engine::BindOwner(*this);
    if (cloudAuthenticator) co_await cloudAuthenticator->SignOut();
}

}  // namespace liveops
