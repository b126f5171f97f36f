/*
 * Drives the analytics service and the components that feed it, then reads back what reached each
 * output: the service's own event list, the captured log, the trace and the backend's
 * analytics.jsonl. The fixture builds a logger and the service for each test. Ad callbacks and
 * custom event components are wired to that same service, so their effect is judged by the names
 * sent, in file order.
 */
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalyticsCustomEvents.h"
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalytics_Ads.h"
#include "v-liveops-modules/Code/Data/Cloud/Analytics/FBCloudAnalytics.h"
#include "engine/trace/Trace.h"
#include "sdk/cloud/Analytics.h"

namespace {

using namespace cloudtest;

// Stands in for all three kinds of ad displayer. The ad test makes one object per kind, so that
// each can report a different last placement.
class FakeDisplayer : public liveops::IAdsIVDisplayer, public liveops::IAdsRVDisplayer, public liveops::IAdsAOADisplayer {
public:
    std::string last;
    engine::Event<std::string> display;
    engine::Event<std::string, std::string> attempt;
    const std::string& LastDisplayedPlacement() const override { return last; }
    engine::Event<std::string>& OnDisplayAdEvent() override { return display; }
    engine::Event<std::string, std::string>& OnDisplayAdAttemptEvent() override { return attempt; }
    engine::Task<bool> DisplayAd(std::string) override { return engine::Task<bool>::FromResult(true); }
    void BeforeDisplayAd(const std::string&) override {}
    bool CanDisplayAd(const std::string&) override { return true; }
    void SetAdsFrecuencyLimit(int) override {}
};

// A single object serves all three ad kinds, so the closed and error events are kept apart per
// kind. The others share `none`, `code` and `flag`, which is enough because no test raises them.
class FakeCallbacks : public liveops::IAdsIVCallbacks, public liveops::IAdsRVCallbacks, public liveops::IAdsAOACallbacks {
public:
    engine::Event<> none;
    engine::Event<int32_t> code;
    engine::Event<bool> flag;
    engine::Event<> ivClosed, rvClosed, aoaClosed;
    engine::Event<int32_t> ivError, rvError, aoaError;
    engine::Event<>& OnIVLoadedEvent() override { return none; }
    engine::Event<int32_t>& OnIVLoadFailedEvent() override { return code; }
    engine::Event<>& OnIVOpenedEvent() override { return none; }
    engine::Event<>& OnIVClosedEvent() override { return ivClosed; }
    engine::Event<int32_t>& OnIVErrorEvent() override { return ivError; }
    engine::Event<>& OnRVLoadedEvent() override { return none; }
    engine::Event<int32_t>& OnRVLoadFailedEvent() override { return code; }
    engine::Event<>& OnRVOpenedEvent() override { return none; }
    engine::Event<>& OnRVClosedEvent() override { return rvClosed; }
    engine::Event<int32_t>& OnRVErrorEvent() override { return rvError; }
    engine::Event<bool>& OnRVRewardReceivedEvent() override { return flag; }
    engine::Event<bool>& OnRVAvailableEvent() override { return flag; }
    engine::Event<>& OnAOALoadSuccessEvent() override { return none; }
    engine::Event<>& OnAOALoadFailedEvent() override { return none; }
    engine::Event<>& OnAOAOpenedEvent() override { return none; }
    engine::Event<int32_t>& OnAOAErrorEvent() override { return aoaError; }
    engine::Event<>& OnAOAClosedEvent() override { return aoaClosed; }
};

class CloudAnalyticsTest : public CloudTest {
protected:
    liveops::FBCloudAnalytics* analytics = nullptr;
    // The base SetUp must run first, since it makes the world that Logger and Build use. The
    // logger is built before the service so that the field can be set inside Build, before the
    // service wakes.
    void SetUp() override {
        CloudTest::SetUp();
        liveops::VLogger& logger = Logger();
        Build("analytics", [&](engine::GameObject& go) {
            analytics = &go.AddComponent<liveops::FBCloudAnalytics>();
            analytics->vLogger = &logger;
        });
    }
    // Names of every event sent since the test began, oldest first; a later call returns the
    // earlier names again.
    std::vector<std::string> SentNames() {
        std::vector<std::string> names;
        for (const engine::Json& line : JsonLines("analytics.jsonl")) names.push_back(line["name"]);
        return names;
    }
};

TEST_F(CloudAnalyticsTest, EventWithoutParametersIsRecordedLoggedAndSent) {
    analytics->LogEvent("Screen_Gameplay");
    ASSERT_EQ(analytics->logEvents.size(), 1u);
    EXPECT_EQ(analytics->logEvents[0].eventName, "Screen_Gameplay");
    EXPECT_FALSE(analytics->logEvents[0].data.has_value());
    const int line = IndexOf("LOGEVENT(parameter):Screen_Gameplay");
    ASSERT_GE(line, 0);
    // Equal positions mean that one captured line holds both texts and that no earlier line
    // mentions ANALYTICS.
    EXPECT_EQ(line, IndexOf("ANALYTICS"));
    auto sent = JsonLines("analytics.jsonl");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "Screen_Gameplay");
    EXPECT_TRUE(sent[0]["params"].empty());
    const auto& trace = world->Service<engine::Trace>().lines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["ev"], "analytics");
    EXPECT_EQ(trace.back()["sink"], "cloud");
    EXPECT_EQ(trace.back()["name"], "Screen_Gameplay");
}

TEST_F(CloudAnalyticsTest, ParameterValuesAreTypedAsTheBackendTakesThem) {
    // The C++ type of each value picks its form in the backend's file: int32_t and double stay
    // numbers, while bool, int64_t and float are sent as text. The explicit types here therefore
    // matter; a plain 2.25f would take the float path.
    liveops::AnalyticsParameters params;
    params.emplace_back("count", int32_t{3});
    params.emplace_back("flag", true);
    params.emplace_back("name", "text");
    params.emplace_back("big", int64_t{5});
    params.emplace_back("ratio", 1.5f);
    params.emplace_back("exact", 2.25);
    analytics->LogEvent("Dict", params);
    ASSERT_TRUE(analytics->logEvents[0].data.has_value());
    EXPECT_TRUE(Logged("LOGEVENT:Dict"));

    // A single int32_t parameter stays an integer, unlike the one in the list above: 7 is sent as
    // 7, but the listed 3 arrives as the floating-point 3.0.
    analytics->LogEvent("One", "level", int32_t{7});
    analytics->LogEvent("OneFlag", "ok", false);

    auto sent = JsonLines("analytics.jsonl");
    ASSERT_EQ(sent.size(), 3u);
    const engine::Json& p = sent[0]["params"];
    // (engine::Json sorts keys; the order is checked through the trace below.)
    EXPECT_TRUE(p["count"].is_number_float());
    EXPECT_EQ(p["count"].get<double>(), 3.0);
    EXPECT_EQ(p["flag"], "True");
    EXPECT_EQ(p["name"], "text");
    EXPECT_EQ(p["big"], "5");
    EXPECT_EQ(p["ratio"], "1.5");
    EXPECT_EQ(p["exact"].get<double>(), 2.25);
    EXPECT_TRUE(sent[1]["params"]["level"].is_number_integer());
    EXPECT_EQ(sent[1]["params"]["level"], 7);
    EXPECT_EQ(sent[2]["params"]["ok"], "False");

    const auto& trace = world->Service<engine::Trace>().lines();
    // Points into the trace's own lines, so nothing may be logged between the search and the last
    // use of the pointer.
    const nlohmann::ordered_json* dict = nullptr;
    for (const auto& l : trace)
        if (l["ev"] == "analytics" && l["name"] == "Dict") dict = &l;
    ASSERT_NE(dict, nullptr);
    std::vector<std::string> traced;
    for (auto it = (*dict)["params"].begin(); it != (*dict)["params"].end(); ++it) traced.push_back(it.key());
    // The trace lines are ordered JSON, so their keys show the order in which the parameters were
    // added.
    EXPECT_EQ(traced, (std::vector<std::string>{"count", "flag", "name", "big", "ratio", "exact"}));
}

TEST_F(CloudAnalyticsTest, NothingIsCollectedWhileCollectionIsOff) {
    sdk::cloud::Analytics::SetAnalyticsCollectionEnabled(*world, false);
    analytics->LogEvent("Dropped");
    EXPECT_EQ(analytics->logEvents.size(), 1u);  // still recorded by the service
    EXPECT_TRUE(JsonLines("analytics.jsonl").empty());
}

TEST_F(CloudAnalyticsTest, TheRecordedListKeepsTheLatestEventsAndCountsTheDropped) {
    constexpr size_t kMax = liveops::CloudAnalyticsBase::kMaxLogEvents;
    // Sends E0 up to E(kMax + 2), three more than the list holds. E0, E1 and E2 are pushed out,
    // which leaves E3 at the front and still kMax entries.
    for (size_t i = 0; i < kMax + 3; ++i) analytics->LogEvent("E" + std::to_string(i));
    ASSERT_EQ(analytics->logEvents.size(), kMax);
    EXPECT_EQ(analytics->logEvents.front().eventName, "E3");  // the oldest went first
    EXPECT_EQ(analytics->logEvents.back().eventName, "E" + std::to_string(kMax + 2));
    EXPECT_EQ(analytics->droppedLogEvents, 3u);
    // The message is expected with a count of 1, the state at the first drop, although three
    // events are dropped by the end.
    EXPECT_TRUE(Logged("Analytics event list full: 1 oldest events dropped so far"));
    EXPECT_EQ(JsonLines("analytics.jsonl").size(), kMax + 3);  // every event was still sent
}

// The backend's folder in the data folder, planted as a link to elsewhere: refused, and
// nothing is written there.
TEST_F(CloudAnalyticsTest, ACloudFolderLinkedOutOfTheDataFolderIsNotWrittenThrough) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere, dir / "data" / "cloud");
    backend().settings.root.clear();  // the backend's own folder inside the data folder
    analytics->LogEvent("Screen_Gameplay");
    // The link leads to a real folder, so a write that followed it would leave a file here.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(Logged("cloud is a link that leads out of the data folder; refused"));
}

TEST_F(CloudAnalyticsTest, AdOccurrencesBecomeThreeEventsEach) {
    // The component keeps pointers to these locals, while the world lives on until TearDown. It is
    // destroyed further down, before they go out of scope.
    FakeDisplayer iv, rv, aoa;
    FakeCallbacks callbacks;
    liveops::CloudAnalytics_Ads* ads = nullptr;
    Build("ads", [&](engine::GameObject& go) {
        ads = &go.AddComponent<liveops::CloudAnalytics_Ads>();
        ads->adsIVCallbacks = &callbacks;
        ads->adsIVDisplayer = &iv;
        ads->adsRVCallbacks = &callbacks;
        ads->adsRVDisplayer = &rv;
        ads->adsAOACallbacks = &callbacks;
        ads->adsAOADisplayer = &aoa;
        ads->cloudAnalytics = analytics;
    });
    callbacks.ivClosed.Invoke();  // before any display request
    // The second argument, the reason, does not show up in the event names; neither does the error
    // code passed to rvError below.
    rv.attempt.Invoke("CHARGE_WEAPON", "NotCached");
    rv.last = "HINT";
    callbacks.rvError.Invoke(3);
    aoa.last = "Default";
    callbacks.aoaClosed.Invoke();
    // Each occurrence is sent from the narrowest name to the widest: with placement, with ad kind
    // only, then the bare result. A close counts as Displayed and an error as Failed. The
    // interstitial's `last` was never set, so its first name ends at the underscore.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Ad_Displayed_IV_", "Ad_Displayed_IV", "Ad_Displayed",
                                                     "Ad_Attempted_RV_CHARGE_WEAPON", "Ad_Attempted_RV", "Ad_Attempted",
                                                     "Ad_Failed_RV_HINT", "Ad_Failed_RV", "Ad_Failed",
                                                     "Ad_Displayed_AOA_Default", "Ad_Displayed_AOA", "Ad_Displayed"}));

    // Listening ends with the component.
    engine::Destroy(ads->gameObject());
    // The step lets the destruction take effect before the next callback is raised.
    Frames(1);
    callbacks.ivError.Invoke(1);
    // Four occurrences with three names each make 12; a listener still attached would have added
    // three more.
    EXPECT_EQ(SentNames().size(), 12u);
}

TEST_F(CloudAnalyticsTest, CustomEventComponentsSendTheirName) {
    liveops::CloudAnalyticsCustomEventOnEnable* onEnable = nullptr;
    Build("custom", [&](engine::GameObject& go) {
        auto& start = go.AddComponent<liveops::CloudAnalyticsCustomEventOnStart>();
        start.cloudAnalytics = analytics;  // no name set
        onEnable = &go.AddComponent<liveops::CloudAnalyticsCustomEventOnEnable>();
        onEnable->cloudAnalytics = analytics;
        onEnable->customEventName = "Shown";
        auto& onDisable = go.AddComponent<liveops::CloudAnalyticsCustomEventOnDisable>();
        onDisable.cloudAnalytics = analytics;
        onDisable.customEventName = "Hidden";
    });
    Frames(1);
    onEnable->gameObject().SetActive(false);
    onEnable->gameObject().SetActive(true);
    Frames(1);
    // The first Shown comes before the empty name because OnEnable runs ahead of Start, even
    // though the start component was added first. Switching the object off and on adds Hidden and
    // Shown, but no second empty name: Start runs once per component.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Shown", "", "Hidden", "Shown"}));
}

}  // namespace
