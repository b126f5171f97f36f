/*
 * Supplies the SDK steps that CloudAuthenticatorBase calls, and holds the SDK handles they need. A
 * sign-in turns the SDK's callback into an awaitable result and stores the user from it.
 * Authenticated() relies on that stored user together with the base class's flag, while ID() asks
 * the SDK for its current user instead.
 */
#include "v-liveops-modules/Code/Data/Cloud/Authentication/FBCloudAuthenticator.h"

#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FBCloudAuthenticator)

void FBCloudAuthenticator::Awake() {
    auth = sdk::cloud::Auth::DefaultInstance(engine::World::Current());
    app = sdk::cloud::CloudApp::DefaultInstance();
}

// With the handle gone, ID() answers "undefined".
void FBCloudAuthenticator::OnDestroy() { auth.reset(); }

std::string FBCloudAuthenticator::ID() const {
    if (auth) {
        if (std::optional<sdk::cloud::User> current = auth->CurrentUser()) return current->uid;
    }
    return "undefined";
}

// Both parts matter: during a repeated sign-in the flag may still be true while user is already
// empty, and during a sign-out the base clears the flag before user is reset.
bool FBCloudAuthenticator::Authenticated() const { return CloudAuthenticatorBase::Authenticated() && user.has_value(); }

engine::Task<bool> FBCloudAuthenticator::AuthenticateSDK() {
    co_await engine::BindOwner(*this);
    // Emptied first, so a cancelled or failed attempt does not leave the previous user in place.
    user.reset();
    if (!auth) auth = sdk::cloud::Auth::DefaultInstance(engine::World::Current());
    // Bridges callback and coroutine: the continuation holds its own copy of the source, and its
    // TrySetResult resumes the co_await below. The Try form makes a second answer harmless.
    engine::TaskCompletionSource<sdk::cloud::SignInResult> tcs;
    auto continuation = [tcs](const sdk::cloud::SignInResult& result) mutable { tcs.TrySetResult(result); };
    auth->SignInAnonymouslyAsync(continuation);
    const sdk::cloud::SignInResult result = co_await tcs.Task();
    switch (result.status) {
        case sdk::cloud::AuthStatus::Cancelled:
            engine::Log::Error("Anonymous sign-in was cancelled.");
            co_return false;
        case sdk::cloud::AuthStatus::Failed:
            engine::Log::Error("Anonymous sign-in met an error: " + result.error);
            co_return false;
        case sdk::cloud::AuthStatus::Succeeded: break;
    }
    user = result.user;
    // A success that brings no user is reported as a failed sign-in.
    co_return user.has_value();
}

engine::Task<void> FBCloudAuthenticator::SignOutSDK() {
    CloudLogWithTitle(vLogger, "CLOUD", "Trying to log out", LoggerColor::BLUE);
    if (app) {
        if (auth) auth->SignOut();
        user.reset();
        app.reset();  // this service's handle only: the app object stays for the others
        CloudLogWithTitle(vLogger, "CLOUD", "Disposed", LoggerColor::BLUE);
    } else {
        CloudLogWithTitle(vLogger, "CLOUD", "No cloud app object: nothing to sign out of", LoggerColor::RED);
    }
    // Not a coroutine: the work above has already run when the caller gets this completed task.
    return engine::Task<void>::Completed();
}

}  // namespace liveops
