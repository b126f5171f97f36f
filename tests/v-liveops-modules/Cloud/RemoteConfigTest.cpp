/*
 * Drives the remote configuration from a scripted server answer to the components that use the
 * values. WriteServer sets the answer, Initialize fetches and activates it, and the readers then
 * load their parameter and pass it on to subscribers or to use cases on the same object. The tests
 * build the readers before calling Initialize, so that they are in place when its events are
 * raised. When a fetch fails, values come from an earlier activation or from the defaults.
 */
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/FBCloudRemoteConfig.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/RemoteConfigHooks.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/UseCases/RemoteConfigUseCases.h"
#include "engine/app/Application.h"
#include "sdk/cloud/CloudApp.h"

namespace {

using namespace cloudtest;

// The interstitial displayer as far as the frequency limit goes.
class FakeIVDisplayer : public liveops::IAdsIVDisplayer {
public:
    // Starts at a value that no test entry serves, so an unchanged 30 means that no remote limit
    // was applied.
    int limit = 30;
    std::string last;
    engine::Event<std::string> display;
    engine::Event<std::string, std::string> attempt;
    const std::string& LastDisplayedPlacement() const override { return last; }
    engine::Event<std::string>& OnDisplayAdEvent() override { return display; }
    engine::Event<std::string, std::string>& OnDisplayAdAttemptEvent() override { return attempt; }
    engine::Task<bool> DisplayAd(std::string) override { return engine::Task<bool>::FromResult(true); }
    void BeforeDisplayAd(const std::string&) override {}
    bool CanDisplayAd(const std::string&) override { return true; }
    // Accepts whatever it is given, zero included, so a refusal has to come from the use case in
    // front of it.
    void SetAdsFrecuencyLimit(int limitTime) override { limit = limitTime; }
};


class RemoteConfigTest : public CloudTest {
protected:
    liveops::FBCloudRemoteConfigInitializer* initializer = nullptr;
    liveops::FBCloudRemoteConfigLoader* loader = nullptr;

    // The base set-up comes first, because MakeServices already uses the world.
    void SetUp() override {
        CloudTest::SetUp();
        MakeServices();
    }
    // Separate from SetUp so that a test can call it again after NewWorld. It also points
    // initializer and loader at the components of the new world; the old pointers must not be used
    // after the change.
    void MakeServices() {
        world->Service<engine::Application>().SetVersion("1.2.3");
        sdk::cloud::CloudApp::DefaultInstance();  // the cloud start-up has succeeded
        Build("rc", [&](engine::GameObject& go) {
            initializer = &go.AddComponent<liveops::FBCloudRemoteConfigInitializer>();
            loader = &go.AddComponent<liveops::FBCloudRemoteConfigLoader>();
        });
    }
    // Call it inside a Build callback, after MakeServices, since it copies the current initializer
    // and loader pointers into the reader.
    template <class Reader>
    Reader& AddReader(engine::GameObject& go, const std::string& parameter) {
        Reader& r = go.AddComponent<Reader>();
        r.cloudRemoteConfig = initializer;
        r.cloudRemoteConfigLoader = loader;
        r.parameterName = parameter;
        return r;
    }
    // Gives the fetch three frames. The result is read only from a successfully completed task, so
    // a faulted or unfinished one yields false along with a failed expectation instead of a call
    // to Result on it.
    bool Initialize() {
        engine::Task<bool> t = initializer->Initialize();
        Frames(3);
        EXPECT_TRUE(t.IsCompletedSuccessfully());
        return t.IsCompletedSuccessfully() && t.Result();
    }
};

// No server answer is written here, which is what makes the fetch end as offline. The texts arrive
// in the order in which the readers were built: the default of Example is its own name, and that
// of Version is the application version from MakeServices.
TEST_F(RemoteConfigTest, OfflineStartReadsTheDefaults) {
    std::vector<std::string> strings;
    std::vector<engine::Subscription> subs;
    Build("readers", [&](engine::GameObject& go) {
        for (const char* key : {"Example", "Version"}) {
            auto& r = AddReader<liveops::FetchStringParameterOnCloudRemoteConfigInitialized>(go, key);
            // The subscriptions are kept in a vector outside the callback so that they outlive
            // Build and are still there when Initialize raises the event.
            subs.push_back(r.OnFetchParameterEvent.Subscribe([&](std::string v) { strings.push_back(v); }));
        }
    });
    EXPECT_FALSE(Initialize());  // the fetch failed, and Initialize says so
    EXPECT_TRUE(Logged("Fetching data..."));
    EXPECT_FALSE(Logged("Remote data loaded and ready"));
    EXPECT_FALSE(Logged("CLOUD - REMOTE CONFIG - OnFetchAndActivateSuccessful"));
    EXPECT_TRUE(Logged("Remote config: no new values fetched (offline)"));
    EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());  // offline is no fault
    // The readers still run, on the defaults.
    EXPECT_EQ(strings, (std::vector<std::string>{"Example", "1.2.3"}));
    EXPECT_EQ(initializer->remoteConfig->Info().failureReason, sdk::cloud::FetchFailureReason::Offline);
}

TEST_F(RemoteConfigTest, ActivatedValuesAreKeptForLaterRuns) {
    WriteServer({{"Example", "from server"}, {"limit", 45}});
    EXPECT_TRUE(Initialize());
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time"));
    EXPECT_EQ(loader->LoadValue<std::string>("Example"), "from server");
    EXPECT_EQ(loader->LoadValue<int32_t>("limit"), 45);

    // Next run: the server now reports an error, so nothing new is activated, and the
    // values activated before are read.
    NewWorld();
    // The new world has none of the earlier components, so whatever is read from here on was kept
    // outside them.
    MakeServices();
    // The $error entry turns the answer into a backend failure. The newer text beside it must not
    // be activated.
    WriteServer({{"$error", "quota exceeded"}, {"Example", "newer"}});
    EXPECT_FALSE(Initialize());
    EXPECT_TRUE(Logged("Remote config: no new values fetched (backend error: quota exceeded)"));
    // A backend error logs one warning, unlike the offline start, which logs none.
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
    const sdk::cloud::ConfigInfo info = initializer->remoteConfig->Info();
    EXPECT_EQ(info.lastFetchStatus, sdk::cloud::LastFetchStatus::Failure);
    EXPECT_EQ(info.failureReason, sdk::cloud::FetchFailureReason::BackendError);
    EXPECT_EQ(info.failureText, "quota exceeded");
    EXPECT_EQ(loader->LoadValue<std::string>("Example"), "from server");
    EXPECT_EQ(loader->LoadValue<int64_t>("limit"), 45);
    EXPECT_DOUBLE_EQ(*loader->LoadValue<double>("limit"), 45.0);
}

TEST_F(RemoteConfigTest, TypedReadingsOfRemoteTexts) {
    // An empty optional means that the text cannot be read as that type, which differs from a
    // reading of false or 0.
    struct Case {
        const char* text;
        std::optional<bool> asBool;
        std::optional<int32_t> asInt;
    };
    // Blanks around the text and letter case are ignored, so "  FaLsE " reads as false and " -7 "
    // as -7. A number is no bool, not even 1. 30.5 is not cut down to 30, and 2147483648 is one
    // above the largest int32_t, so it is refused, not wrapped.
    const Case cases[] = {
        {"true", true, std::nullopt},        {"  FaLsE ", false, std::nullopt}, {"1", std::nullopt, 1},
        {"30", std::nullopt, 30},            {" -7 ", std::nullopt, -7},        {"30.5", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt}, {"2147483648", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(liveops::ParseRemoteBool(c.text), c.asBool) << c.text;
        EXPECT_EQ(liveops::ParseRemoteInt(c.text), c.asInt) << c.text;
    }
}

// A bad value is contained in its own reader: the other readers of the same event
// still run, and the use case behind the bad one keeps its editor value.
TEST_F(RemoteConfigTest, UnreadableValueIsContainedInItsReader) {
    WriteServer({{"iv_limit", "sixty"}, {"Example", "ok"}, {"zero_limit", 0}, {"good_limit", 60}});
    FakeIVDisplayer displayer;
    std::vector<std::string> strings;
    engine::Subscription sub;
    // The use case gets no pointer to its reader; the two are paired by sharing a game object, so
    // each key is given an object of its own.
    auto addLimit = [&](engine::GameObject& go, const char* key) {
        AddReader<liveops::FetchIntParameterOnCloudRemoteConfigInitialized>(go, key);
        go.AddComponent<liveops::SetAdsFrequencyLimitOnFetchIntParameterOnCloudRemoteConfig>().adsIVDisplayer = &displayer;
    };
    Build("bad", [&](engine::GameObject& go) { addLimit(go, "iv_limit"); });
    Build("zero", [&](engine::GameObject& go) { addLimit(go, "zero_limit"); });
    Build("text", [&](engine::GameObject& go) {
        auto& r = AddReader<liveops::FetchStringParameterOnCloudRemoteConfigInitialized>(go, "Example");
        sub = r.OnFetchParameterEvent.Subscribe([&](std::string v) { strings.push_back(v); });
    });
    EXPECT_TRUE(Initialize());
    EXPECT_EQ(strings, std::vector<std::string>{"ok"});
    // Two different guards leave the limit at 30: "sixty" fails in the reader and goes no further,
    // while 0 is a valid whole number that the use case itself refuses.
    EXPECT_EQ(displayer.limit, 30);
    EXPECT_TRUE(Logged("Remote value of iv_limit is not a whole number"));
    EXPECT_TRUE(Logged("Remote interstitial frequency limit 0 refused"));

    Build("good", [&](engine::GameObject& go) { addLimit(go, "good_limit"); });
    // Initialize has already finished when this object is built, so the event is raised by hand.
    // The limit must end at 60 although the two bad values are still being served.
    initializer->OnFetchAndActivateSuccessfulEvent().Invoke();
    EXPECT_EQ(displayer.limit, 60);
}

TEST_F(RemoteConfigTest, UnreadableRemoteValueFallsBackToAParsableDefault) {
    WriteServer({{"Version", "not-a-number"}});
    EXPECT_TRUE(Initialize());
    // Changed after Initialize on purpose: if the default followed the application version, the
    // next reading would be 7 and not empty.
    world->Service<engine::Application>().SetVersion("7");
    // "Version" has a default ("1.2.3" here) that is not a number either: nothing.
    EXPECT_EQ(loader->LoadValue<int32_t>("Version"), std::nullopt);
    // The remote text is still unreadable, so a result of 5 can come from nowhere but the new
    // default.
    sdk::cloud::RemoteConfig::DefaultInstance(*world)->SetDefaultsAsync({{"Version", "5"}});
    EXPECT_EQ(loader->LoadValue<int32_t>("Version"), 5);
    EXPECT_TRUE(Logged("its default is used"));
}

TEST_F(RemoteConfigTest, TwoValueReaderLogsBothThenSendsTheABTestEvent) {
    WriteServer({{"group", "B"}, {"variant", "blue"}});
    // Records the overload that takes a parameter list. The other two are empty, so an event sent
    // through them would leave the count at 0.
    struct Recorder : liveops::ICloudAnalytics {
        std::string name;
        liveops::AnalyticsParameters params;
        int count = 0;
        void LogEvent(const std::string&) override {}
        void LogEvent(const std::string& n, const liveops::AnalyticsParameters& p) override {
            name = n, params = p, ++count;
        }
        void LogEvent(const std::string&, const std::string&, const liveops::AnalyticsValue&) override {}
    } analytics;
    // Both objects read the same two remote values and differ just in the name given to the second
    // event parameter. The values are paired by position: group goes out under parameter_1_name
    // and variant under name2.
    auto make = [&](const char* name2) {
        Build("ab", [&](engine::GameObject& go) {
            auto& reader = go.AddComponent<liveops::FetchMultipleStringParameterOnCloudRemoteConfigInitialized>();
            reader.cloudRemoteConfig = initializer;
            reader.cloudRemoteConfigLoader = loader;
            reader.parameterName1 = "group";
            reader.parameterName2 = "variant";
            auto& ab = go.AddComponent<liveops::SendTrackABTestEventOnFetchIntParameterOnCloudRemoteConfig>();
            ab.cloudAnalytics = &analytics;
            ab.event_name = "AB_Test";
            ab.parameter_1_name = "test_group";
            ab.parameter_2_name = name2;
        });
    };
    make("test_variant");
    make("test_group");  // both parameters named alike: refused, no event
    EXPECT_TRUE(Initialize());
    // IndexOf gives a negative number for a missing line, hence the check of first. With first at
    // 0 or above, second > first proves both that the second line exists and that it comes later.
    const int first = IndexOf("GOT RESULT, group: B"), second = IndexOf("GOT RESULT, variant: blue");
    ASSERT_GE(first, 0);
    EXPECT_GT(second, first);
    // Two objects ran, but one event was sent: the object with equal names stayed silent.
    EXPECT_EQ(analytics.count, 1);
    EXPECT_EQ(analytics.name, "AB_Test");
    ASSERT_EQ(analytics.params.size(), 2u);
    EXPECT_EQ(analytics.params[0].first, "test_group");
    EXPECT_EQ(std::get<std::string>(analytics.params[0].second), "B");
    EXPECT_EQ(analytics.params[1].first, "test_variant");
    EXPECT_EQ(std::get<std::string>(analytics.params[1].second), "blue");
}

}  // namespace
