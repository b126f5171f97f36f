#pragma once
// Local stand-in of the cloud backend SDK's application layer: the dependency check
// and the default app object. The check answers on a worker thread (the world's
// worker executor), as the real SDK does; its status, latency and failure are the
// backend's settings (CloudBackend.h).
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/async/Task.h"
#include "engine/reflect/Enum.h"
#include "sdk/cloud/CloudBackend.h"
#include "sdk/cloud/Crashlytics.h"

namespace engine {
class World;
}

namespace sdk::cloud {

// The SDK's own log level.
enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };
NIVALOR_ENUM(LogLevel, Verbose, Debug, Info, Warning, Error, Assert)
const char* ToString(LogLevel level);

class CloudApp {
public:
    // Runs the check and calls `continuation` on a worker thread with the status. A
    // check that fails outright (the backend's dependencyCheckError) is logged and
    // answered as UnavailableOther. Main thread.
    static void CheckAndFixDependenciesAsync(engine::World& world, std::function<void(DependencyStatus)> continuation);
    // The same as a task: it completes from the worker thread with the status, or
    // faults (std::runtime_error with the backend's text) when the check fails
    // outright. Main thread.
    static engine::Task<DependencyStatus> CheckAndFixDependencies(engine::World& world);

    // The default app object, made on first use; safe from any thread. Every service
    // shares the one object; dropping a handle does not dispose it.
    static std::shared_ptr<CloudApp> DefaultInstance();
    // The default app if it has been made, else null. Any thread.
    static std::shared_ptr<CloudApp> Existing();
    static bool HasDefaultInstance();
    // The current world's backend settings (main thread).
    static CloudBackendSettings& Settings();

    // The SDK's log level (process-wide). Any thread.
    static void SetLogLevel(LogLevel level);
    static LogLevel GetLogLevel();

    // Drops the default app and turns the crash reporter off (a new run of the
    // process starts without either). Done when a world's backend goes.
    static void ResetForTests();

private:
    static std::mutex& Mutex();
    static std::shared_ptr<CloudApp>& Slot();
};

}  // namespace sdk::cloud
