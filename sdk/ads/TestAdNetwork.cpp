/*
 * Plays scripted advert and initialisation outcomes back as timed chains of steps. Calls on an
 * AdObject come back to the network, which picks the outcome at once, updates the load flags and
 * hands a list of steps to Schedule. RunFrom then waits out one delay at a time, on a queue timer
 * or a worker thread, and Deliver either raises the event on the main thread or holds it for Pump.
 * The scripts are shared state: tests and driver commands change them, while loads and shows read
 * them and use up their one-shot entries.
 */
#include "sdk/ads/TestAdNetwork.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/async/MainThread.h"
#include "engine/async/WorkerExecutor.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sdk::ads {

const char* ShortName(AdKind kind) {
    switch (kind) {
        case AdKind::AppOpen: return "aoa";
        case AdKind::Interstitial: return "iv";
        case AdKind::Rewarded: return "rv";
    }
    return "?";
}

std::string AdError::ToString() const { return std::to_string(code) + ": " + message; }

// ---- AdObject ----------------------------------------------------------------------

void AdObject::LoadAd() { network_.Load(*this); }
void AdObject::ShowAd(const std::string& placement) { network_.Show(*this, placement); }

// ---- TestAdNetwork -----------------------------------------------------------------

TestAdNetwork::TestAdNetwork(engine::World& world)
    : world_(world),
      queue_(world.Service<engine::MainThreadQueue>()),
      alive_(std::make_shared<bool>(true)),
      ads_{AdObject(*this, AdKind::AppOpen), AdObject(*this, AdKind::Interstitial), AdObject(*this, AdKind::Rewarded)} {}

// Pending steps keep only a weak reference to this flag, so they drop out whether they find it
// false or already freed.
TestAdNetwork::~TestAdNetwork() { *alive_ = false; }

TestAdNetwork& TestAdNetwork::Of(engine::World& world) { return world.Service<TestAdNetwork>(); }
TestAdNetwork& TestAdNetwork::Current() { return Of(engine::World::Current()); }

void TestAdNetwork::SetMode(Mode mode) {
    mode_ = mode;
    // Only the switch to threaded is passed on; going back to Deterministic leaves the executor as
    // it is.
    if (mode == Mode::Threaded) world_.Service<engine::WorkerExecutor>().SetMode(engine::WorkerExecutor::Mode::Threaded);
}

void TestAdNetwork::SetManualPump(bool manual) { manualPump_ = manual; }

// An entry is one step, not a whole show. The next step passes through the main-thread queue
// before it is held, so opened, reward and closed need three pumps with the queue run in between.
int TestAdNetwork::Pump() {
    int ran = 0;
    // Events a held event schedules are delivered by a later pump, as frames would.
    std::deque<std::function<void()>> batch;
    batch.swap(held_);
    for (auto& fn : batch) {
        fn();
        ++ran;
    }
    return ran;
}

// The enum value is the index, so the order of AdKind must match the order in which the
// constructor fills ads_: AppOpen 0, Interstitial 1, Rewarded 2.
AdObject& TestAdNetwork::Ad(AdKind kind) { return ads_[static_cast<int>(kind)]; }
KindScript& TestAdNetwork::Script(AdKind kind) { return scripts_[static_cast<int>(kind)]; }

void TestAdNetwork::Record(std::string call, bool value) {
    calls_.push_back(CallRecord{std::move(call), value, world_.time().unscaledTime});
}

void TestAdNetwork::SetSdkConfiguration(const SdkConfiguration& configuration) {
    configuration_ = configuration;
    Record("SetSdkConfiguration", configuration.enableUserPrivacyDialog);
}
void TestAdNetwork::SetConsent(bool consent) {
    consent_ = consent;
    Record("SetConsent", consent);
}
void TestAdNetwork::SetAgeRestrictedUser(bool underAgeOfConsent) {
    ageRestricted_ = underAgeOfConsent;
    Record("SetAgeRestrictedUser", underAgeOfConsent);
}
void TestAdNetwork::SetDoNotSell(bool doNotSell) {
    doNotSell_ = doNotSell;
    Record("SetDoNotSell", doNotSell);
}

void TestAdNetwork::InitializeSdk() {
    Record("InitializeSdk", true);
    // A failed attempt leaves initialized_ true and initSucceeded_ false, the one state that
    // allows a retry. The retry clears initialized_, so further calls are ignored until it ends.
    const bool failedBefore = initialized_ && !initSucceeded_;
    if (initRequested_ && !failedBefore) return;
    initRequested_ = true;
    initialized_ = false;
    Schedule({Step{init_.latencyMs, [this] {
                       // The outcome is read when the initialisation ends, so a script may
                       // still turn it into a failure while it runs.
                       const bool ok = init_.succeed;
                       // Both flags are set before the event, so a handler that loads an advert
                       // straight away passes the initialisation check.
                       initialized_ = true;
                       initSucceeded_ = ok;
                       AdError error = ok ? AdError{} : AdError{kErrorInitFailed, "initialisation failed"};
                       OnSdkInitialized.Invoke(ok, error);
                   }}});
}

void TestAdNetwork::Load(AdObject& ad) {
    // Counted before the early return, so ignored requests show up in loadRequests() too.
    ++ad.loadRequests_;
    if (ad.loaded_ || ad.loading_) return;
    ad.loading_ = true;
    KindScript& script = Script(ad.kind_);
    bool fill = false;
    AdError error{kErrorNoFill, "no fill"};
    // Checked first, so a load made too early does not use up an entry of fillSequence.
    if (!IsInitializedSuccessfully()) {
        error = AdError{kErrorNotInitialized, "the SDK is not initialised"};
    } else if (script.fill == Fill::Always) {
        fill = true;
    } else if (script.fill == Fill::Scripted && !script.fillSequence.empty()) {
        fill = script.fillSequence.front();
        script.fillSequence.pop_front();
    }
    // A raw pointer is enough because the ad objects are members of the network, and RunFrom
    // checks that the network is alive before running a step.
    AdObject* target = &ad;
    // Ties the pending step to this request. If load 1 is pending, StopFill raises the count to 2
    // and a new load takes 3; when the first step lands, loading_ is true again but 1 differs from
    // 3, so it is dropped.
    const int generation = ++ad.loadGeneration_;
    Schedule({Step{script.loadLatencyMs, [target, fill, error, generation] {
                       // Dropped by StopFill meanwhile.
                       if (!target->loading_ || target->loadGeneration_ != generation) return;
                       // Cleared before either event, so an OnLoadFailed handler can request
                       // another load at once.
                       target->loading_ = false;
                       if (fill) {
                           target->loaded_ = true;
                           target->OnLoaded.Invoke();
                       } else {
                           target->OnLoadFailed.Invoke(error);
                       }
                   }}});
}

void TestAdNetwork::Show(AdObject& ad, const std::string& placement) {
    ad.shownPlacements_.push_back(placement);
    AdObject* target = &ad;
    if (!ad.loaded_) {
        Schedule({Step{0, [target] { target->OnOpenFailed.Invoke(AdError{kErrorNotLoaded, "no advert loaded"}); }}});
        return;
    }
    // The advert is spent even if the outcome turns out to be OpenFailed. A show with nothing
    // loaded has returned above and leaves nextShows untouched.
    ad.loaded_ = false;  // used up by this show
    KindScript& script = Script(ad.kind_);
    ShowOutcome outcome = script.show;
    if (!script.nextShows.empty()) {
        outcome = script.nextShows.front();
        script.nextShows.pop_front();
    }
    const bool rewarded = ad.kind_ == AdKind::Rewarded;
    auto opened = [target] { target->OnOpened.Invoke(); };
    auto closed = [target] { target->OnClosed.Invoke(); };
    auto reward = [target] { target->OnRewardEarned.Invoke(); };
    std::vector<Step> steps;
    switch (outcome) {
        case ShowOutcome::OpenFailed:
            steps.push_back({0, [target] { target->OnOpenFailed.Invoke(AdError{kErrorShowFailed, "the advert failed to open"}); }});
            break;
        case ShowOutcome::RewardThenClose:
            steps.push_back({0, opened});
            if (rewarded) {
                steps.push_back({script.showDurationMs, reward});
                steps.push_back({0, closed});
            } else {
                // With no reward step to carry the duration, the close takes it over, so the
                // advert stays open just as long.
                steps.push_back({script.showDurationMs, closed});
            }
            break;
        case ShowOutcome::CloseThenRewardLater:
            steps.push_back({0, opened});
            // Delays add up: with showDurationMs 500 and lateRewardMs 300, the close is due 500 ms
            // after opening and the reward about 800 ms after it.
            steps.push_back({script.showDurationMs, closed});
            if (rewarded) steps.push_back({script.lateRewardMs, reward});
            break;
        case ShowOutcome::CloseWithoutReward:
            steps.push_back({0, opened});
            steps.push_back({script.showDurationMs, closed});
            break;
    }
    Schedule(std::move(steps));
}

void TestAdNetwork::FillNow(AdKind kind) {
    Script(kind).fill = Fill::Always;
    // Before a successful initialisation only the script changes, since a load would just raise
    // OnLoadFailed.
    if (IsInitializedSuccessfully()) Ad(kind).LoadAd();
}

void TestAdNetwork::StopFill(AdKind kind) {
    KindScript& script = Script(kind);
    script.fill = Fill::Never;
    script.fillSequence.clear();
    AdObject& ad = Ad(kind);
    ad.loaded_ = false;
    // A load in flight is abandoned silently: its step sees the cleared flag or a newer generation
    // and raises neither OnLoaded nor OnLoadFailed.
    ad.loading_ = false;
    ++ad.loadGeneration_;
}

// ---- Delivery ------------------------------------------------------------------------

void TestAdNetwork::Schedule(std::vector<Step> steps) {
    if (steps.empty()) return;
    // Shared ownership lets each pending closure keep the list alive until the last step has run.
    RunFrom(std::make_shared<std::vector<Step>>(std::move(steps)), 0);
}

void TestAdNetwork::RunFrom(std::shared_ptr<std::vector<Step>> steps, size_t index) {
    if (index >= steps->size()) return;
    const double delayMs = (*steps)[index].delayMs;
    std::weak_ptr<bool> alive = alive_;
    // Runs the step on the main thread, then schedules the next one from there.
    auto run = [this, alive, steps, index] {
        // Tested here before `this` is used, and again inside the delivered closure, because a
        // held event may wait for Pump long after this point.
        auto a = alive.lock();
        if (!a || !*a) return;
        Deliver([this, alive, steps, index] {
            auto b = alive.lock();
            if (!b || !*b) return;
            (*steps)[index].fn();
            RunFrom(steps, index + 1);
        });
    };
    if (mode_ == Mode::Threaded) {
        // The worker uses the captured core instead of queue_, so sleeping and posting touch no
        // member of the network; `run` looks at `this` only once the queue executes it.
        auto core = queue_.core();
        world_.Service<engine::WorkerExecutor>().Run([core, delayMs, run] {
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
            core->Post(run);
        });
    } else if (delayMs <= 0) {
        queue_.Post(run);
    } else {
        // The timer takes seconds: the default initialisation latency of 100 ms becomes 0.1.
        queue_.AddRealTimeTimer(delayMs / 1000.0, run);
    }
}

void TestAdNetwork::Deliver(std::function<void()> fn) {
    // Manual pumping has no effect in threaded mode, where events run as soon as the queue reaches
    // them.
    if (manualPump_ && mode_ == Mode::Deterministic) held_.push_back(std::move(fn));
    else fn();
}

// ---- Driver commands --------------------------------------------------------------------

namespace {
bool ParseKind(std::string_view word, AdKind* kind) {
    if (word == "aoa") *kind = AdKind::AppOpen;
    else if (word == "iv") *kind = AdKind::Interstitial;
    else if (word == "rv") *kind = AdKind::Rewarded;
    else return false;
    return true;
}
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
}  // namespace

bool TestAdNetwork::ApplyDriverCommand(std::string_view action, const std::vector<std::string>& words,
                                       std::string* error) {
    if (action == "loaded") {
        AdKind kind;
        if (words.empty() || words.size() > 2 || !ParseKind(words[0], &kind))
            return Fail(error, "ads loaded: expected aoa|iv|rv [on|off]");
        if (words.size() == 1 || words[1] == "on") FillNow(kind);
        else if (words[1] == "off") StopFill(kind);
        else return Fail(error, "ads loaded: expected on or off, got '" + words[1] + "'");
        return true;
    }
    if (action == "reward") {
        if (words.size() != 1) return Fail(error, "ads reward: expected yes|no|late");
        ShowOutcome outcome;
        if (words[0] == "yes") outcome = ShowOutcome::RewardThenClose;
        else if (words[0] == "no") outcome = ShowOutcome::CloseWithoutReward;
        else if (words[0] == "late") outcome = ShowOutcome::CloseThenRewardLater;
        else return Fail(error, "ads reward: expected yes|no|late, got '" + words[0] + "'");
        // Sets the standing outcome; entries waiting in nextShows are still taken first.
        Script(AdKind::Rewarded).show = outcome;
        return true;
    }
    if (action == "fail") {
        if (words.empty()) return Fail(error, "ads fail: expected open [aoa|iv|rv] or init");
        if (words[0] == "init") {
            if (words.size() != 1) return Fail(error, "ads fail init: takes no further words");
            if (initialized_) return Fail(error, "ads fail init: the SDK has already finished its initialisation");
            // Stays in force for later attempts until the script sets it back, so a retry fails as
            // well.
            init_.succeed = false;
            return true;
        }
        if (words[0] == "open") {
            AdKind kind = AdKind::Rewarded;
            if (words.size() > 2 || (words.size() == 2 && !ParseKind(words[1], &kind)))
                return Fail(error, "ads fail open: expected aoa|iv|rv");
            // Entries accumulate: giving the command twice makes the next two shows of a loaded
            // advert fail.
            Script(kind).nextShows.push_back(ShowOutcome::OpenFailed);
            return true;
        }
        return Fail(error, "ads fail: expected open or init, got '" + words[0] + "'");
    }
    return Fail(error, "ads: unknown action '" + std::string(action) + "' (expected loaded, reward or fail)");
}

}  // namespace sdk::ads
