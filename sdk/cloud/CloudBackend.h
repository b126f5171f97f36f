#pragma once
// The local cloud backend behind the SDK stand-in: one per World (a World service),
// rooted in one folder (the data folder's "cloud" sub-folder, or a folder a test sets).
// It keeps the scripted answers of the services (dependency status, sign-in outcome,
// latencies) and runs their "worker thread" work:
//
// - Deterministic mode (the world's WorkerExecutor is deterministic, the default):
//   latencies are counted on the world's virtual unscaled clock, then the job runs in
//   the next worker step; times are virtual milliseconds since the world began.
// - Threaded mode (WorkerExecutor::SetMode(Threaded)): the job sleeps its latency on a
//   real worker thread; times are Unix milliseconds.
//
// Nothing here leaves the machine. Settings are main-thread state: set them before the
// call they should affect.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/reflect/Enum.h"

namespace engine {
class World;
}

namespace sdk::cloud {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissingPermission,
                              UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther };
const char* ToString(DependencyStatus status);

// How the next anonymous sign-ins end.
enum class SignInOutcome { Succeed, Cancel, Fail };

// What the local backend answers; tests and the driver may set it.
struct CloudBackendSettings {
    // Folder of every file of the backend; empty: "<data folder>/cloud".
    std::filesystem::path root;

    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double dependencyLatencyMs = 0;
    // Non-empty: the dependency check itself fails with this text (no status).
    std::string dependencyCheckError;

    SignInOutcome signInOutcome = SignInOutcome::Succeed;
    std::string signInError = "The network is unreachable.";  // the text of a failed sign-in
    double signInLatencyMs = 0;

    double remoteConfigLatencyMs = 0;  // each of set-defaults, fetch and activate
};

class CloudBackend {
public:
    explicit CloudBackend(engine::World& world);
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    static CloudBackend& Of(engine::World& world);

    engine::World& world() const { return world_; }
    CloudBackendSettings settings;

    // The backend's folder, created on first use. Main thread.
    const std::filesystem::path& Root();
    // `relative` inside the backend's folder; an empty path (which nothing can open)
    // when the folder or a part of `relative` is a link leading out of the data folder.
    // Main thread.
    std::filesystem::path File(const std::filesystem::path& relative);
    // Runs `job` off the main thread once `latencyMs` have passed (see the modes above).
    // Main thread.
    void RunAfter(double latencyMs, std::function<void()> job);
    // True when worker jobs run on real threads.
    bool threaded() const;
    // Milliseconds: virtual since the world began (deterministic) or Unix (threaded).
    // Main thread.
    int64_t NowMs() const;

private:
    engine::World& world_;
    std::filesystem::path root_;
};

}  // namespace sdk::cloud
