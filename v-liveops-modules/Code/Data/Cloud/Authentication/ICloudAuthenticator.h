#pragma once
// Anonymous sign-in to the cloud backend, and sign-out, with events around both.
#include <string>

#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace liveops {

class ICloudAuthenticator {
public:
    virtual ~ICloudAuthenticator() = default;
    // True while a user is signed in (false again after a sign-out).
    virtual bool Authenticated() const = 0;
    // The signed-in user's identifier, or "undefined".
    virtual std::string ID() const = 0;
    virtual engine::Event<>& OnSignInSuccessEvent() = 0;
    virtual engine::Event<>& OnSignInFailureEvent() = 0;
    // Raised before a sign-out, while the user is still signed in. A listener that
    // must finish work first (an upload) hands its task to WaitBeforeSignOut during
    // the raise; the sign-out waits for it, bounded.
    virtual engine::Event<>& OnBeforeSignOutEvent() = 0;
    virtual engine::Event<>& OnSignOutSuccessEvent() = 0;
    virtual void WaitBeforeSignOut(engine::Task<void> work) = 0;
    virtual engine::Task<bool> Authenticate() = 0;
    // Signs out; does nothing when nobody is signed in or a sign-out already runs.
    virtual engine::Task<void> SignOut() = 0;
};

}  // namespace liveops
