/*
 * Checks how the cloud SDK starts, how it fails, and how faults in background tasks are reported.
 * StartServices builds an authenticator, an initializer and a crash service, and counts the
 * success and failure events; tests set the backend's answers first and then step time. The
 * initializer waits, checks the dependencies, signs in and raises one of the two events, and crash
 * collection comes on after success. The last tests use tasks that throw and look for the log
 * line, the crash report and the failure callback.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Authentication/FBCloudAuthenticator.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/FBCloudInitializer.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/FBCrashService.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/OnCloudInitialized.h"
#include "v-liveops-modules/Code/Utils/Tasks/DetachedTask.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WorkerExecutor.h"
#include "sdk/cloud/CloudApp.h"

namespace {

using namespace cloudtest;
using sdk::cloud::DependencyStatus;
using sdk::cloud::SignInOutcome;

// Counts how often its hook ran.
class CountingHook : public liveops::OnCloudInitialized {
public:
    int calls = 0;

protected:
    void CloudInitialized() override { ++calls; }
};

// An SDK step that throws.
class ThrowingInitializer : public liveops::CloudInitializerBase {
protected:
    engine::Task<bool> InitializeSDK() override {
        // The co_await makes this a coroutine, so the exception below ends up in the returned task
        // and is not thrown at the caller.
        co_await engine::BindOwner(*this);
        throw std::runtime_error("dependency check crashed");
    }
};

// The throw comes only after a wait that ends with a result. If the wait is cancelled, the
// cancellation passes through and "late failure" is not raised.
engine::Task<void> FailLater(engine::Task<bool> wait) {
    co_await wait;
    throw std::runtime_error("late failure");
}

class CloudStartupTest : public CloudTest {
protected:
    liveops::FBCloudInitializer* initializer = nullptr;
    liveops::FBCloudAuthenticator* authenticator = nullptr;
    int successes = 0, failures = 0;
    // Kept as members so that the counters go on listening after StartServices returns.
    engine::Subscription onSuccess, onFailure;

    void StartServices() {
        liveops::VLogger& logger = Logger();
        // The authenticator is built first because the initializer is handed its pointer.
        Build("auth", [&](engine::GameObject& go) {
            authenticator = &go.AddComponent<liveops::FBCloudAuthenticator>();
            authenticator->vLogger = &logger;
        });
        Build("cloud", [&](engine::GameObject& go) {
            initializer = &go.AddComponent<liveops::FBCloudInitializer>();
            initializer->cloudAuthenticator = authenticator;
            initializer->vLogger = &logger;
            initializer->logLevel = sdk::cloud::LogLevel::Warning;
            // Follows the initializer, and turns crash collection on once the start has succeeded.
            go.AddComponent<liveops::FBCrashService>().cloudService = initializer;
        });
        // Subscribing after the build is early enough: no time has been stepped yet, and the
        // initializer waits 200 ms before its first step.
        onSuccess = initializer->OnInitializeCloudSuccessEvent().Subscribe([this] { ++successes; });
        onFailure = initializer->OnInitializeCloudFailedEvent().Subscribe([this] { ++failures; });
    }
};

TEST_F(CloudStartupTest, GoodStartSignsInAbout200MsAfterStartAndTurnsCrashReportingOn) {
    StartServices();
    EXPECT_TRUE(initializer->UpdateCloudOnExit());
    Seconds(0.18);  // the 200-ms wait has not ended
    EXPECT_FALSE(Logged("Checking the cloud SDK dependencies"));
    // Brings the total to 0.28 s, past the 200 ms wait, with the rest left for the check and the
    // sign-in.
    Seconds(0.1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    const int checking = IndexOf("Checking the cloud SDK dependencies"), ready = IndexOf("Cloud SDK is ready to use");
    // Rules out -1 for a line that was not logged, which would let the comparison below pass
    // without the first line.
    ASSERT_GE(checking, 0);
    EXPECT_GT(ready, checking);
    EXPECT_TRUE(authenticator->Authenticated());
    // "undefined" is the id while nobody is signed in.
    EXPECT_NE(authenticator->ID(), "undefined");
    EXPECT_NE(initializer->app, nullptr);
    EXPECT_FALSE(initializer->checkingDependencies);
    EXPECT_TRUE(sdk::cloud::Crashlytics::IsCrashlyticsCollectionEnabled());
    EXPECT_TRUE(sdk::cloud::Crashlytics::ReportUncaughtExceptionsAsFatal());
    EXPECT_EQ(sdk::cloud::CloudApp::GetLogLevel(), sdk::cloud::LogLevel::Warning);

    // Once only, and a hook made now never acts.
    CountingHook* late = nullptr;
    Build("late", [&](engine::GameObject& go) {
        late = &go.AddComponent<CountingHook>();
        late->cloudInitializer = initializer;
    });
    Seconds(1.0);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(late->calls, 0);

    // Reports are written while collection is on.
    EXPECT_TRUE(sdk::cloud::Crashlytics::RecordException(*world, "boom", true));
    ASSERT_EQ(JsonLines("crash_reports.jsonl").size(), 1u);
    EXPECT_EQ(JsonLines("crash_reports.jsonl")[0]["message"], "boom");
}

TEST_F(CloudStartupTest, UnavailableDependenciesSkipSignInAndFail) {
    // Set before the services start, so that the dependency check meets this answer.
    backend().settings.dependencyStatus = DependencyStatus::UnavailableUpdating;
    StartServices();
    Seconds(0.5);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Logged("UnavailableUpdating"));
    EXPECT_FALSE(Logged("Cloud SDK is ready to use"));
    // The start stopped before the sign-in, so the authenticator still has its initial id.
    EXPECT_EQ(authenticator->ID(), "undefined");
    EXPECT_FALSE(authenticator->Authenticated());
    EXPECT_FALSE(sdk::cloud::Crashlytics::IsCrashlyticsCollectionEnabled());
    // With collection off the report is refused, and the return value says so.
    EXPECT_FALSE(sdk::cloud::Crashlytics::RecordException(*world, "boom", true));
    // The log level is set after a failed check as well.
    EXPECT_EQ(sdk::cloud::CloudApp::GetLogLevel(), sdk::cloud::LogLevel::Warning);
}

TEST_F(CloudStartupTest, FailedOrCancelledSignInFailsTheStart) {
    for (SignInOutcome outcome : {SignInOutcome::Fail, SignInOutcome::Cancel}) {
        // A start runs once per initializer, so each outcome gets a fresh world. The counters
        // belong to the fixture and have to be reset by hand, and the backend is set up after the
        // change of world.
        NewWorld();
        successes = failures = 0;
        backend().settings.signInOutcome = outcome;
        StartServices();
        Seconds(0.5);
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, 1);
        EXPECT_FALSE(sdk::cloud::Crashlytics::IsCrashlyticsCollectionEnabled());
    }
}

TEST_F(CloudStartupTest, ThreadedBackendAnswersFromItsWorkers) {
    // From here the backend's work runs on real threads, so stepping frames alone does not
    // guarantee an answer.
    world->Service<engine::WorkerExecutor>().SetMode(engine::WorkerExecutor::Mode::Threaded);
    backend().settings.dependencyLatencyMs = 5;
    StartServices();
    // Stops at the first event of either kind, or after 600 steps, so a start that hangs fails the
    // checks below and does not block the run. WaitIdle lets the workers finish, so that the next
    // step can pick up their result.
    for (int i = 0; i < 600 && successes + failures == 0; ++i) {
        world->Step();
        world->Service<engine::WorkerExecutor>().WaitIdle();
    }
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(authenticator->Authenticated());
}

TEST_F(CloudStartupTest, AThrowingSdkStepFailsTheStartOnceAndIsReported) {
    // Turned on by hand: this test builds no crash service, and without collection the report
    // checked below would not be written.
    sdk::cloud::Crashlytics::SetCrashlyticsCollectionEnabled(true);
    ThrowingInitializer* throwing = nullptr;
    Build("cloud", [&](engine::GameObject& go) { throwing = &go.AddComponent<ThrowingInitializer>(); });
    auto s1 = throwing->OnInitializeCloudSuccessEvent().Subscribe([this] { ++successes; });
    auto s2 = throwing->OnInitializeCloudFailedEvent().Subscribe([this] { ++failures; });
    Seconds(0.5);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(Logged("Cloud SDK step failed: dependency check crashed"));
    // The initializer took the exception itself, so it must not be reported a second time as a
    // fault nobody looked at.
    EXPECT_FALSE(Logged("unobserved task fault"));
    auto reports = JsonLines("crash_reports.jsonl");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["message"], "Cloud SDK step: dependency check crashed");
}

TEST_F(CloudStartupTest, DetachedWorkThatFaultsIsRecordedAndRaisesTheOwnersFailure) {
    sdk::cloud::Crashlytics::SetCrashlyticsCollectionEnabled(true);
    engine::GameObject& owner = world->CreateGameObject("owner");
    int faults = 0;
    // Each gate lets the test decide when and how one task's wait ends: with a result, by
    // cancellation, or after the owner is gone.
    engine::TaskCompletionSource<bool> gate, cancelGate, goneGate;
    liveops::Detach(owner, FailLater(gate.Task()), "Late work", [&] { ++faults; });
    liveops::Detach(owner, FailLater(cancelGate.Task()), "Canceled work", [&] { ++faults; });
    gate.SetResult(true);
    // Cancelling does not count as a failure: no log line, no report and no callback, so faults
    // stays at 1.
    cancelGate.SetCanceled();
    Frames(1);
    EXPECT_EQ(faults, 1);
    EXPECT_TRUE(Logged("Late work failed: late failure"));
    EXPECT_FALSE(Logged("Canceled work failed"));
    EXPECT_FALSE(Logged("unobserved task fault"));
    ASSERT_EQ(JsonLines("crash_reports.jsonl").size(), 1u);
    // The message joins the label given to Detach and the exception's text.
    EXPECT_EQ(JsonLines("crash_reports.jsonl")[0]["message"], "Late work: late failure");

    // Once the owner is gone its failure handler is not called.
    liveops::Detach(owner, FailLater(goneGate.Task()), "Orphan work", [&] { ++faults; });
    // The owner goes while the task is still waiting. Opening the gate then lets the task run on
    // to its throw, but the count must stay at 1.
    engine::Destroy(owner);
    Frames(1);
    goneGate.SetResult(true);
    Frames(1);
    EXPECT_EQ(faults, 1);
}

}  // namespace
