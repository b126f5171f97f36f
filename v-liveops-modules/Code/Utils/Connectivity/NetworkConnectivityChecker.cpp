/*
 * Drives the shared InternetConnectionCheckerTool from a component and turns its cached result
 * into status events. Start copies the settings to the tool, creates the cancellation source and
 * may launch StartAutomaticCheck, a loop of forced checks and waits. RefreshNow runs a single
 * extra check on demand beside that loop. Both compare the tool's cache before and after a check
 * to decide whether to raise the event, and OnDestroy cancels the token they run under.
 */
#include "v-liveops-modules/Code/Utils/Connectivity/NetworkConnectivityChecker.h"

#include "v-liveops-modules/Code/Utils/Connectivity/InternetConnectionCheckerTool.h"
#include "engine/async/Delay.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(NetworkConnectivityChecker)

void NetworkConnectivityChecker::Start() {
    InternetConnectionCheckerTool& tool = InternetConnectionCheckerTool::Current();
    // The tool serves the whole world, so these values also apply to its other callers, and the
    // component started last decides them. They are set before the first check so that it already
    // uses them.
    tool.SetTimeOut(timeOut);
    tool.SetTimeBetweenPositiveChecks(timeBetweenPositiveChecks);
    tool.SetTimeBetweenNegativeChecks(timeBetweenNegativeChecks);
    mycts.emplace();
    if (startAutomaticCheckOnStart) StartAutomaticCheck(mycts->Token());
}

void NetworkConnectivityChecker::OnDestroy() {
    // mycts is empty when the component is destroyed without having started.
    if (mycts && !mycts->IsCancellationRequested()) mycts->Cancel();
}

engine::Task<void> NetworkConnectivityChecker::StartAutomaticCheck(engine::CancellationToken token) {
    co_await engine::BindOwner(*this);
    if (automaticCheckStarted) co_return;
    // Set before the first await, so a second call made while the first check is running returns
    // at once.
    automaticCheckStarted = true;
    InternetConnectionCheckerTool& tool = InternetConnectionCheckerTool::Current();

    engine::Task<bool> first = tool.Check(token, true);
    co_await first;
    // The first status is raised without comparison, so listeners get an initial value even when
    // it is false, the cache's starting value.
    onConnectionStatusChanged.Invoke(tool.GetCachedValue());
    for (;;) {
        const float wait = tool.GetCachedValue() ? timeBetweenPositiveChecks : timeBetweenNegativeChecks;
        // Delay takes milliseconds: 0.5 s while offline becomes 500.
        engine::Task<bool> delay = engine::Delay(static_cast<double>(wait) * 1000.0, token);
        if (!co_await delay) throw engine::OperationCanceled();
        if (token.IsCancellationRequested()) break;
        // Read after the wait, so a change that RefreshNow recorded and raised in the meantime is
        // not raised again here.
        const bool remembered = tool.GetCachedValue();
        engine::Task<bool> check = tool.Check(token, true);
        co_await check;
        if (tool.GetCachedValue() != remembered) onConnectionStatusChanged.Invoke(tool.GetCachedValue());
    }
    automaticCheckStarted = false;
}

bool NetworkConnectivityChecker::IsConnectionAvailable() {
    InternetConnectionCheckerTool& tool = InternetConnectionCheckerTool::Current();
    // Before Start there is no cancellation source to run the periodic check under.
    if (!automaticCheckStarted && mycts) StartAutomaticCheck(mycts->Token());
    return tool.GetCachedValue();
}

bool NetworkConnectivityChecker::IsConnectionAvailableInstant() {
    RefreshNow();
    return InternetConnectionCheckerTool::Current().GetCachedValue();
}

engine::Task<void> NetworkConnectivityChecker::RefreshNow() {
    co_await engine::BindOwner(*this);
    if (refreshRunning_) co_return;
    refreshRunning_ = true;
    InternetConnectionCheckerTool& tool = InternetConnectionCheckerTool::Current();
    const bool remembered = tool.GetCachedValue();
    // Under the periodic check's token once started, so destroying the component ends it.
    const engine::CancellationToken token = mycts ? mycts->Token() : engine::CancellationToken{};
    engine::Task<bool> check = tool.Check(token, true);
    co_await check;
    // Cleared before the event, so a listener that calls IsConnectionAvailableInstant from its
    // handler can start a new check.
    refreshRunning_ = false;
    if (tool.GetCachedValue() != remembered) onConnectionStatusChanged.Invoke(tool.GetCachedValue());
}

}  // namespace liveops
