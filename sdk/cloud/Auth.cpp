/*
 * Signs a user in under a random id that is kept on disk. SignInAnonymouslyAsync captures the
 * scripted outcome and file path, and after the latency the backend runs a closure that loads or
 * creates the id, sets current_ and calls the continuation. The mutex guards current_ between that
 * closure, CurrentUser and SignOut.
 */
#include "sdk/cloud/Auth.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/data/SecureRandom.h"
#include "sdk/cloud/CloudBackend.h"

namespace sdk::cloud {

namespace {
struct AuthHolder {
    std::shared_ptr<Auth> auth;
};

constexpr size_t kUidLength = 28;

// The stored anonymous id, drawn and stored the first time. Empty when it can be
// neither read nor made.
std::string LoadOrCreateUid(const std::filesystem::path& file, std::string& error) {
    if (file.empty()) {
        error = "the sign-in state file is refused (a link out of the data folder)";
        return {};
    }
    engine::JsonParse parsed = engine::ParseJsonFile(file);
    // An object without a usable id falls through to a new one silently, while a file that exists
    // but cannot be parsed or holds no object is logged first. A missing file is the normal first
    // run.
    if (parsed && parsed.value->is_object()) {
        auto it = parsed.value->find("anonymousUid");
        if (it != parsed.value->end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    } else if (!parsed.notFound) {
        engine::Log::Warning("Cloud auth: stored sign-in state unreadable (" + parsed.error + "); a new user is made");
    }
    std::optional<std::string> uid = engine::SecureRandom::Alphanumeric(kUidLength);
    if (!uid) {
        error = "no secure random source for a user id";
        return {};
    }
    engine::Json state = {{"anonymousUid", *uid}};
    // The id is returned only once stored; otherwise the next sign-in would draw a different user.
    if (engine::FileStatus written = engine::WriteJsonFile(file, state, true, {.ownerOnly = true}); !written) {
        error = "cannot store the user id: " + written.error;
        return {};
    }
    return *uid;
}
}  // namespace

std::shared_ptr<Auth> Auth::DefaultInstance(engine::World& world) {
    AuthHolder& holder = world.Service<AuthHolder>();
    // Shared ownership is required: without it weak_from_this() would be empty and every sign-in
    // would end as Cancelled.
    if (!holder.auth) holder.auth = std::make_shared<Auth>(world);
    return holder.auth;
}

void Auth::SignInAnonymouslyAsync(std::function<void(const SignInResult&)> continuation) {
    CloudBackend& backend = CloudBackend::Of(world_);
    // Copied now, so changing the settings during the latency does not affect a sign-in already
    // under way.
    const SignInOutcome outcome = backend.settings.signInOutcome;
    const std::string failure = backend.settings.signInError;
    const std::filesystem::path file = backend.File(kStateFile);
    std::weak_ptr<Auth> weak = weak_from_this();
    backend.RunAfter(backend.settings.signInLatencyMs, [weak, outcome, failure, file, continuation = std::move(continuation)] {
        SignInResult result;
        auto self = weak.lock();
        // The continuation still runs when the Auth is gone, so the caller gets an answer.
        if (!self) {
            result.status = AuthStatus::Cancelled;
        } else if (outcome == SignInOutcome::Cancel) {
            result.status = AuthStatus::Cancelled;
        } else if (outcome == SignInOutcome::Fail) {
            result.status = AuthStatus::Failed;
            result.error = failure;
        } else {
            // Held across the file access so that two sign-ins on this instance cannot each draw
            // an id. It is released before the continuation, which may therefore call CurrentUser
            // or SignOut without deadlocking on this non-recursive mutex.
            std::lock_guard lock(self->mutex_);
            std::string error;
            std::string uid = LoadOrCreateUid(file, error);
            if (uid.empty()) {
                result.status = AuthStatus::Failed;
                result.error = error;
            } else {
                self->current_ = User{uid, true};
                result.status = AuthStatus::Succeeded;
                result.user = self->current_;
            }
        }
        continuation(result);
    });
}

std::optional<User> Auth::CurrentUser() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void Auth::SignOut() {
    std::lock_guard lock(mutex_);
    current_.reset();
}

}  // namespace sdk::cloud
