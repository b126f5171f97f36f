/*
 * Runs sign-in and sign-out as coroutines around the two SDK steps, which a derived class
 * supplies. A sign-out opens a short window in which listeners hand over tasks through
 * WaitBeforeSignOut, then waits for those tasks or the time limit, whichever comes first. The
 * flags signingOut_ and collectingWork_ keep a second sign-out and late work out.
 */
#include "v-liveops-modules/Code/Data/Cloud/Authentication/CloudAuthenticatorBase.h"

#include <memory>

#include "engine/async/Delay.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudAuthenticatorBase)

engine::Task<bool> CloudAuthenticatorBase::Authenticate() {
    co_await engine::BindOwner(*this);
    const bool ok = co_await AuthenticateSDK();
    if (ok) {
        // Set before the event so that listeners already find the flag true.
        authenticated = true;
        onSignInSuccess_.Invoke();
        co_return true;
    }
    onSignInFailure_.Invoke();
    co_return false;
}

void CloudAuthenticatorBase::WaitBeforeSignOut(engine::Task<void> work) {
    if (!collectingWork_) {
        engine::Log::Warning("Work handed to the sign-out outside its before-sign-out event is not waited for");
        return;
    }
    if (work.valid()) beforeSignOutWork_.push_back(std::move(work));
}

engine::Task<void> CloudAuthenticatorBase::SignOut() {
    co_await engine::BindOwner(*this);
    // Goes through the virtual Authenticated(), so a derived class's extra conditions count here
    // too.
    if (!Authenticated() || signingOut_) co_return;
    signingOut_ = true;
    // Work is accepted only while the event is being raised; a listener that hands its task over
    // later gets the warning in WaitBeforeSignOut.
    collectingWork_ = true;
    beforeSignOutWork_.clear();
    onBeforeSignOut_.Invoke();
    collectingWork_ = false;
    std::vector<engine::Task<void>> work = std::move(beforeSignOutWork_);
    beforeSignOutWork_.clear();
    // An empty list must skip the wait: with no task to count down, only the timeout would end it.
    if (!work.empty()) co_await WaitForHandedWork(std::move(work));
    authenticated = false;
    co_await SignOutSDK();
    signingOut_ = false;
    onSignOutSuccess_.Invoke();
}

// Ends when every task has ended (in any way) or kSignOutWaitMs have passed.
engine::Task<void> CloudAuthenticatorBase::WaitForHandedWork(std::vector<engine::Task<void>> work) {
    co_await engine::BindOwner(*this);
    engine::TaskCompletionSource<void> done;
    // Shared with the continuations, since a task may end after the timeout has already finished
    // this coroutine. With two tasks it goes 2, 1, 0, and the second one to end completes the
    // wait.
    auto remaining = std::make_shared<size_t>(work.size());
    for (engine::Task<void>& task : work) {
        task.ContinueWith([done, remaining](const engine::Task<void>& t) mutable {
            if (t.IsFaulted()) engine::Log::Warning("Work before the sign-out failed; signing out anyway");
            if (--*remaining == 0) done.TrySetResult();
        });
    }
    engine::Task<bool> timeout = engine::Delay(kSignOutWaitMs);
    timeout.ContinueWith([done](const engine::Task<bool>&) mutable {
        // TrySetResult succeeds only for the first caller, so the warning appears only when the
        // timeout beat the work.
        if (done.TrySetResult()) engine::Log::Warning("Work before the sign-out did not end in time; signing out anyway");
    });
    co_await done.Task();
}

}  // namespace liveops
