#pragma once
// Stand-in of the SDK's anonymous authentication. The first anonymous sign-in on an
// installation draws a random user id (engine SecureRandom) and keeps it in "auth.json"
// in the backend's folder, so later sign-ins, in this run or a later one, are the same
// user. How a sign-in ends (success, cancelled, failed with a text) and how long it
// takes are the backend's settings. One instance per world; thread-safe.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace sdk::cloud {

struct User {
    std::string uid;
    bool anonymous = true;
};

enum class AuthStatus { Succeeded, Cancelled, Failed };

struct SignInResult {
    AuthStatus status = AuthStatus::Failed;
    std::optional<User> user;  // set when succeeded
    std::string error;         // the failure's full text when failed
};

class Auth : public std::enable_shared_from_this<Auth> {
public:
    // The world's authentication instance (made on first use). Main thread.
    static std::shared_ptr<Auth> DefaultInstance(engine::World& world);

    // Begins an anonymous sign-in; `continuation` runs on a worker thread when it ends.
    // Main thread.
    void SignInAnonymouslyAsync(std::function<void(const SignInResult&)> continuation);
    // The signed-in user, if any. Any thread.
    std::optional<User> CurrentUser() const;
    // Signs the current user out (the stored id is kept for the next sign-in). Any thread.
    void SignOut();

    static constexpr const char* kStateFile = "auth.json";

    explicit Auth(engine::World& world) : world_(world) {}

private:
    engine::World& world_;
    mutable std::mutex mutex_;
    std::optional<User> current_;
};

}  // namespace sdk::cloud
