/*
 * Runs two developer tools inside a test world. The first writes a storage identity to a label,
 * and the fakes below give it an identity and an event that the test can change or raise by hand.
 * The second throws at a fixed frame interval, and its test counts the reports written to disk
 * while the frames go on.
 */
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/ICloudInitializer.h"
#include "v-liveops-modules/Code/Data/Cloud/Tools/CloudTestTools.h"
#include "sdk/cloud/Crashlytics.h"

namespace {

using namespace cloudtest;

// Reports itself as not initialised throughout, so a label already filled after Build did not wait
// for the storage to be ready.
struct FakeStorage : liveops::ICloudStorageManager {
    std::string id = "ABC";
    std::string ID() override { return id; }
    int SaveVersion() override { return 0; }
    bool IsInitialized() const override { return false; }
};

struct FakeInitializer : liveops::ICloudInitializer {
    engine::Event<> success, failed;
    engine::Event<>& OnInitializeCloudSuccessEvent() override { return success; }
    engine::Event<>& OnInitializeCloudFailedEvent() override { return failed; }
    bool UpdateCloudOnExit() const override { return true; }
    void SetUpdateCloudOnExit(bool) override {}
};

using CloudTestToolsTest = CloudTest;

TEST_F(CloudTestToolsTest, IdLabelShowsTheStorageIdentityWhenEnabledAndOnStart) {
    FakeStorage storage;
    FakeInitializer init;
    engine::ui::Label* label = nullptr;
    Build("id", [&](engine::GameObject& go) {
        label = &go.AddComponent<engine::ui::Label>();
        auto& tool = go.AddComponent<liveops::SetCloudIDOnTextOnCloudInitialized>();
        tool.cloudManager = &storage;
        tool.cloudInitializer = &init;
        tool.idText = label;
    });
    EXPECT_EQ(label->text, "ABC");
    // A different identity tells the reading taken on the event from the one taken at start.
    storage.id = "DEF";
    init.success.Invoke();
    EXPECT_EQ(label->text, "DEF");
}

TEST_F(CloudTestToolsTest, CrashTesterReportsEvery61stFrameWithoutEndingTheRun) {
    sdk::cloud::Crashlytics::SetCrashlyticsCollectionEnabled(true);
    sdk::cloud::Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
    Build("crash", [&](engine::GameObject& go) { go.AddComponent<liveops::FirebaseCrashServiceTester>(); });
    // Reports are 61 frames apart: 1, then 1 + 61 = 62, then 62 + 61 = 123. So 122 frames end one
    // short of the third report.
    Frames(122);
    EXPECT_EQ(JsonLines("crash_reports.jsonl").size(), 2u);  // frames 1 and 62
    Frames(1);                                                // frame 123
    auto reports = JsonLines("crash_reports.jsonl");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0]["message"], "test exception please ignore");
    EXPECT_TRUE(reports[0]["fatal"].get<bool>());
    EXPECT_EQ(Count("Unhandled exception: test exception please ignore"), 3);
}

}  // namespace
