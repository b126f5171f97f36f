#include "sdk/cloud/CloudApp.h"

#include "engine/async/WorkerExecutor.h"
#include "engine/core/World.h"

namespace sdk::cloud {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissingPermission: return "UnavailableMissingPermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

CloudBackendSettings& CloudApp::Settings() {
    static CloudBackendSettings settings;
    return settings;
}

void CloudApp::CheckAndFixDependenciesAsync(engine::World& world, std::function<void(DependencyStatus)> continuation) {
    DependencyStatus status = Settings().dependencyStatus;
    world.Service<engine::WorkerExecutor>().Run([status, continuation = std::move(continuation)] {
        continuation(status);
    });
}

std::mutex& CloudApp::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<CloudApp>& CloudApp::Slot() {
    static std::shared_ptr<CloudApp> slot;
    return slot;
}

std::shared_ptr<CloudApp> CloudApp::DefaultInstance() {
    std::lock_guard lock(Mutex());
    if (!Slot()) Slot() = std::shared_ptr<CloudApp>(new CloudApp());
    return Slot();
}

bool CloudApp::HasDefaultInstance() {
    std::lock_guard lock(Mutex());
    return Slot() != nullptr;
}

void CloudApp::ResetForTests() {
    std::lock_guard lock(Mutex());
    Slot().reset();
    Crashlytics::SetReportUncaughtExceptionsAsFatal(false);
}

}  // namespace sdk::cloud
