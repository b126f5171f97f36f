/*
 * Samples reachability in Awake, then a routine reports that first status after one real-time
 * second and later only the changes.
 */
#include "v-liveops-modules/Code/Utils/Connectivity/ConnectivityChecker.h"

#include "v-liveops-modules/Code/Utils/Connectivity/NetworkReachability.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(ConnectivityChecker)

void ConnectivityChecker::Awake() {
    currentConnectionStatus = NetworkReachability::IsReachable();
    StartRoutine("CheckConnection", CheckConnection());
}

bool ConnectivityChecker::IsConnectionAvailableInstant() { return NetworkReachability::IsReachable(); }

engine::Routine ConnectivityChecker::CheckConnection() {
    co_await engine::WaitForSecondsRealtime(1.0);
    onConnectionStatusChanged.Invoke(currentConnectionStatus);
    for (;;) {
        co_await engine::WaitForSecondsRealtime(checkInterval);
        const bool status = NetworkReachability::IsReachable();
        // The event goes out before the field is updated, so a listener that reads
        // currentConnectionStatus during the call still sees the previous value.
        if (status != currentConnectionStatus) onConnectionStatusChanged.Invoke(status);
        currentConnectionStatus = status;
    }
}

}  // namespace liveops
