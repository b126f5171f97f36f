#pragma once
// Local stand-in of the cloud backend SDK: the dependency check, the default app
// object and the crash reporter's flag. The check answers on a worker thread (the
// world's worker executor), as the real SDK does.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
class World;
}

namespace sdk::cloud {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissingPermission,
                              UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther };
const char* ToString(DependencyStatus status);

// What the local backend answers; tests and the driver may set it.
struct CloudBackendSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
};

class CloudApp {
public:
    // Runs the check on a worker thread and calls `continuation` there.
    static void CheckAndFixDependenciesAsync(engine::World& world, std::function<void(DependencyStatus)> continuation);
    // The default app object, made on first use; safe from any thread.
    static std::shared_ptr<CloudApp> DefaultInstance();
    static bool HasDefaultInstance();
    static CloudBackendSettings& Settings();
    // Drops the default app (a new run of the process starts without one).
    static void ResetForTests();

private:
    static std::mutex& Mutex();
    static std::shared_ptr<CloudApp>& Slot();
};

class Crashlytics {
public:
    static void SetReportUncaughtExceptionsAsFatal(bool fatal) { fatal_.store(fatal); }
    static bool ReportUncaughtExceptionsAsFatal() { return fatal_.load(); }

private:
    static inline std::atomic<bool> fatal_{false};
};

}  // namespace sdk::cloud
