/*
 * Starts the cloud SDK's dependency check as soon as the component starts and does the remaining
 * set-up in its callback, where a failed check is only logged.
 */
#include "Flow/FirebaseInitializer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/cloud/CloudApp.h"

namespace game {

void FirebaseInitializer::Start() {
    using sdk::cloud::CloudApp;
    using sdk::cloud::DependencyStatus;
    // The continuation runs on a worker thread and touches only the SDK.
    CloudApp::CheckAndFixDependenciesAsync(engine::World::Current(), [](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            // The returned object is dropped; the call is made to create the app.
            CloudApp::DefaultInstance();
            sdk::cloud::Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
        } else {
            engine::Log::Error(std::string("Could not resolve all cloud dependencies: ") + sdk::cloud::ToString(status));
        }
    });
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::FirebaseInitializer)
