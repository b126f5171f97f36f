/*
 * Waits for the cloud start-up's success event before touching the crash reporter, so a failed
 * start leaves its settings alone. Without an injected start-up service it does nothing.
 */
#include "v-liveops-modules/Code/Data/Cloud/Initializer/FBCrashService.h"

#include "sdk/cloud/Crashlytics.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FBCrashService)

void FBCrashService::Awake() {
    if (!cloudService) return;
    subscription_ = cloudService->OnInitializeCloudSuccessEvent().Subscribe([this] { OnCloudInitialized(); });
}

void FBCrashService::OnCloudInitialized() {
    sdk::cloud::Crashlytics::SetCrashlyticsCollectionEnabled(true);
    sdk::cloud::Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
}

}  // namespace liveops
