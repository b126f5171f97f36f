#pragma once
// The connectivity service: made from its template by the utilities installer and
// handed out as IConnectivityChecker. Once started it checks the test addresses, raises
// the status, then re-checks every timeBetweenPositiveChecks seconds of real time while
// online and every timeBetweenNegativeChecks seconds while offline, raising the status
// again whenever it changes. Destroying the component stops the periodic check.
#include <optional>

#include "v-liveops-modules/Code/Utils/Connectivity/IConnectivityChecker.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class NetworkConnectivityChecker : public engine::Component, public IConnectivityChecker {
    NIVALOR_COMPONENT(NetworkConnectivityChecker, engine::Component)
public:
    engine::Event<bool> onConnectionStatusChanged;
    bool automaticCheckStarted = false;
    bool startAutomaticCheckOnStart = true;
    int timeOut = 5000;                       // milliseconds per request
    float timeBetweenPositiveChecks = 5.f;    // seconds
    float timeBetweenNegativeChecks = 0.5f;   // seconds

    static void Describe(engine::TypeDescriber<NetworkConnectivityChecker>& f) {
        f.field("startAutomaticCheckOnStart", &NetworkConnectivityChecker::startAutomaticCheckOnStart);
        f.field("timeOut", &NetworkConnectivityChecker::timeOut);
        f.field("timeBetweenPositiveChecks", &NetworkConnectivityChecker::timeBetweenPositiveChecks);
        f.field("timeBetweenNegativeChecks", &NetworkConnectivityChecker::timeBetweenNegativeChecks);
    }

    engine::Event<bool>& OnConnectionStatusChanged() override { return onConnectionStatusChanged; }
    // The cached status at once (false before the first check has completed); starts the
    // periodic check when it is not running and the component has started.
    bool IsConnectionAvailable() override;
    // The cached status at once, never waiting; starts a forced check (unless one it
    // started still runs) whose outcome raises the event when the status changed.
    bool IsConnectionAvailableInstant() override;

    // The periodic check; does nothing when it runs already. Ends when `token` is
    // cancelled (canceled when that happens during a wait, which leaves
    // automaticCheckStarted set).
    engine::Task<void> StartAutomaticCheck(engine::CancellationToken token);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> RefreshNow();

    std::optional<engine::CancellationTokenSource> mycts;
    bool refreshRunning_ = false;
};

}  // namespace liveops
