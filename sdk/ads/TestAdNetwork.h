#pragma once
// A local, scriptable stand-in for an ad-mediation SDK. It serves no real adverts and
// makes no network call: it answers the calls the ad adapters make (configuration,
// privacy flags, initialisation; per kind load, loaded test and show) with outcomes
// scripted by tests or by the headless driver, after configurable latencies.
//
// One network per World (a world service: TestAdNetwork::Of(world)). Every event is
// delivered on the main thread, through the world's MainThreadQueue:
// - Deterministic mode (the default): latencies run on the world's unscaled frame
//   clock (real-time timers of the queue), so a test steps frames and sees the same
//   run every time. With SetManualPump(true) due events are held until Pump().
// - Threaded mode: each latency is slept on a worker thread of the world's
//   WorkerExecutor (switched to threaded), which then posts the event to the queue.
// Outcomes are decided on the main thread when the call is made; the worker only waits.
//
// Shipped default: initialisation succeeds after 100 ms and no kind ever fills, so
// nothing can be shown and rewarded buttons stay off until a script says otherwise.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/Event.h"

namespace engine {
class World;
class MainThreadQueue;
}  // namespace engine

namespace sdk::ads {

enum class AdKind { AppOpen, Interstitial, Rewarded };
// "aoa", "iv", "rv".
const char* ShortName(AdKind kind);

// What a failed call reports: a code and a text form.
struct AdError {
    int32_t code = 0;
    std::string message;
    // "code: message".
    std::string ToString() const;
};

// Error codes of this network.
inline constexpr int32_t kErrorInitFailed = 1;     // the scripted initialisation failure
inline constexpr int32_t kErrorNotInitialized = 2; // a load before a successful initialisation
inline constexpr int32_t kErrorNoFill = 3;         // the load found no advert
inline constexpr int32_t kErrorNotLoaded = 4;      // a show with no advert loaded
inline constexpr int32_t kErrorShowFailed = 5;     // the scripted open failure

// The SDK's build configuration.
struct SdkConfiguration {
    bool enableUserPrivacyDialog = true;
};

// How loads of a kind are answered.
enum class Fill {
    Always,    // every load finds an advert
    Never,     // every load fails with kErrorNoFill
    Scripted,  // each load takes the next entry of `fillSequence`; none left = no fill
};

// What one show does (app-open and interstitial shows skip the reward steps).
enum class ShowOutcome {
    RewardThenClose,       // opened, reward earned, closed
    CloseThenRewardLater,  // opened, closed, reward earned `lateRewardMs` after the close
    CloseWithoutReward,    // opened, closed
    OpenFailed,            // open failed (kErrorShowFailed)
};

struct KindScript {
    Fill fill = Fill::Never;
    std::deque<bool> fillSequence;
    double loadLatencyMs = 0;
    // Outcome of every show, unless `nextShows` holds one-shot outcomes (taken first).
    ShowOutcome show = ShowOutcome::RewardThenClose;
    std::deque<ShowOutcome> nextShows;
    double showDurationMs = 0;  // from opened to the reward (or the close)
    double lateRewardMs = 300;  // CloseThenRewardLater: from the close to the reward
};

struct InitScript {
    bool succeed = true;
    double latencyMs = 100;
};

// One SDK call, in the order made, with the unscaled time of the call.
struct CallRecord {
    std::string call;  // "SetSdkConfiguration", "SetConsent", "SetAgeRestrictedUser", "SetDoNotSell", "InitializeSdk"
    bool value = false;  // the flag (SetSdkConfiguration: the privacy dialog switch)
    double unscaledTime = 0;
};

class TestAdNetwork;

// The SDK's shared ad object of one kind. Main thread only.
class AdObject {
public:
    AdKind kind() const { return kind_; }
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    // Asks for one advert. Ignored while one is loaded or loading. Before a successful
    // initialisation the load fails (kErrorNotInitialized).
    void LoadAd();
    // Shows the loaded advert for `placement` (the advert is used up at once). With
    // none loaded the show fails to open (kErrorNotLoaded).
    void ShowAd(const std::string& placement);

    engine::Event<> OnLoaded;
    engine::Event<AdError> OnLoadFailed;
    engine::Event<> OnOpened;
    engine::Event<AdError> OnOpenFailed;
    engine::Event<> OnClosed;
    engine::Event<> OnRewardEarned;  // rewarded kind only

    // Observation for tests.
    int loadRequests() const { return loadRequests_; }
    const std::vector<std::string>& shownPlacements() const { return shownPlacements_; }

private:
    friend class TestAdNetwork;
    AdObject(TestAdNetwork& network, AdKind kind) : network_(network), kind_(kind) {}
    TestAdNetwork& network_;
    AdKind kind_;
    bool loaded_ = false;
    bool loading_ = false;
    int loadRequests_ = 0;
    int loadGeneration_ = 0;
    std::vector<std::string> shownPlacements_;
};

class TestAdNetwork {
public:
    enum class Mode { Deterministic, Threaded };

    explicit TestAdNetwork(engine::World& world);
    ~TestAdNetwork();
    TestAdNetwork(const TestAdNetwork&) = delete;
    TestAdNetwork& operator=(const TestAdNetwork&) = delete;

    // The network of `world` (made on first use) / of the current world.
    static TestAdNetwork& Of(engine::World& world);
    static TestAdNetwork& Current();

    // Main thread only. Threaded switches the world's WorkerExecutor to threaded too.
    void SetMode(Mode mode);
    Mode mode() const { return mode_; }
    // Deterministic mode: hold due events until Pump() (off by default).
    void SetManualPump(bool manual);
    // Delivers the held events in order; returns how many ran.
    int Pump();
    size_t heldCount() const { return held_.size(); }

    // ---- Whole SDK ------------------------------------------------------------------
    // Raised once, when the initialisation ends: (success, error; code 0 on success).
    engine::Event<bool, AdError> OnSdkInitialized;
    void SetSdkConfiguration(const SdkConfiguration& configuration);
    void SetConsent(bool consent);
    void SetAgeRestrictedUser(bool underAgeOfConsent);
    void SetDoNotSell(bool doNotSell);
    // Starts the initialisation; it ends after `initScript().latencyMs` with the
    // scripted outcome. A call while one runs or after a success is recorded and
    // ignored; a call after a failed one starts a new attempt.
    void InitializeSdk();
    bool initializeRequested() const { return initRequested_; }
    bool IsInitialized() const { return initialized_; }
    bool IsInitializedSuccessfully() const { return initialized_ && initSucceeded_; }
    const SdkConfiguration& configuration() const { return configuration_; }
    bool consent() const { return consent_; }
    bool ageRestrictedUser() const { return ageRestricted_; }
    bool doNotSell() const { return doNotSell_; }
    const std::vector<CallRecord>& calls() const { return calls_; }

    // ---- Ad objects and scripts -------------------------------------------------------
    AdObject& Ad(AdKind kind);
    AdObject& AppOpen() { return Ad(AdKind::AppOpen); }
    AdObject& Interstitial() { return Ad(AdKind::Interstitial); }
    AdObject& Rewarded() { return Ad(AdKind::Rewarded); }
    KindScript& Script(AdKind kind);
    InitScript& initScript() { return init_; }

    // Makes every later load of `kind` fill and, when the SDK is ready and no advert of
    // that kind is loaded or loading, loads one now (raising OnLoaded when it lands).
    void FillNow(AdKind kind);
    // Makes every later load of `kind` fail and drops the advert waiting, if any.
    void StopFill(AdKind kind);

    // The headless driver's `ads ...` commands (`action` is the word after "ads"):
    //   ads loaded aoa|iv|rv [on|off]  on (default): FillNow; off: StopFill
    //   ads reward yes|no|late         every later rewarded show: reward then close /
    //                                  close without reward / close, then the reward
    //                                  `lateRewardMs` later
    //   ads fail open [aoa|iv|rv]      the next show of that kind (rv by default) fails
    //                                  to open
    //   ads fail init                  the initialisation ends in failure (before it ends)
    // Returns false and writes a message into `error` (when given) for a command it
    // does not know or cannot carry out; nothing changes then.
    bool ApplyDriverCommand(std::string_view action, const std::vector<std::string>& words, std::string* error);

private:
    friend class AdObject;
    struct Step {
        double delayMs;
        std::function<void()> fn;
    };
    // Runs the steps in order, each `delayMs` after the previous one ran.
    void Schedule(std::vector<Step> steps);
    void RunFrom(std::shared_ptr<std::vector<Step>> steps, size_t index);
    void Deliver(std::function<void()> fn);
    void Record(std::string call, bool value);
    void Load(AdObject& ad);
    void Show(AdObject& ad, const std::string& placement);

    engine::World& world_;
    engine::MainThreadQueue& queue_;
    std::shared_ptr<bool> alive_;  // deliveries scheduled on threads check it
    Mode mode_ = Mode::Deterministic;
    bool manualPump_ = false;
    std::deque<std::function<void()>> held_;

    SdkConfiguration configuration_;
    bool consent_ = false, ageRestricted_ = false, doNotSell_ = false;
    bool initRequested_ = false, initialized_ = false, initSucceeded_ = false;
    InitScript init_;
    std::vector<CallRecord> calls_;

    AdObject ads_[3];
    KindScript scripts_[3];
};

}  // namespace sdk::ads
