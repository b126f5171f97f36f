/*
 * Takes the authenticator through sign-in, failed sign-in and sign-out against the fixture's
 * backend. Make builds the component and records its events in the order they fire, and SignIn
 * steps the world until the result should be there. Tests that need a later run, or a different
 * backend outcome, call NewWorld and then Make again, because the old component goes with its
 * world.
 */
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Authentication/FBCloudAuthenticator.h"
#include "engine/async/TaskCompletionSource.h"
#include "sdk/cloud/CloudApp.h"

namespace {

using namespace cloudtest;
using sdk::cloud::SignInOutcome;

class CloudAuthenticatorTest : public CloudTest {
protected:
    liveops::FBCloudAuthenticator* auth = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Subscription> subs;

    // Leaves `auth` pointing at a new component in the current world and empties `events`, so that
    // the expectations after it see only what the new component raised.
    void Make() {
        liveops::VLogger& logger = Logger();
        Build("auth", [&](engine::GameObject& go) {
            auth = &go.AddComponent<liveops::FBCloudAuthenticator>();
            auth->vLogger = &logger;
        });
        events.clear();
        subs.clear();
        subs.push_back(auth->OnSignInSuccessEvent().Subscribe([this] { events.push_back("in"); }));
        subs.push_back(auth->OnSignInFailureEvent().Subscribe([this] { events.push_back("in-failed"); }));
        subs.push_back(auth->OnBeforeSignOutEvent().Subscribe([this] { events.push_back("before-out"); }));
        subs.push_back(auth->OnSignOutSuccessEvent().Subscribe([this] { events.push_back("out"); }));
    }
    // A failed or cancelled sign-in still completes its task, with false as the result. A task
    // unfinished after two frames is reported as a test failure, and its result is not read.
    bool SignIn() {
        engine::Task<bool> t = auth->Authenticate();
        Frames(2);
        EXPECT_TRUE(t.IsCompletedSuccessfully());
        return t.IsCompletedSuccessfully() && t.Result();
    }
};

TEST_F(CloudAuthenticatorTest, SignInKeepsOneIdPerInstallation) {
    Make();
    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(auth->Authenticated());
    EXPECT_EQ(events, std::vector<std::string>{"in"});
    const std::string id = auth->ID();
    EXPECT_EQ(id.size(), 28u);
    ASSERT_TRUE(auth->UserData().has_value());
    EXPECT_EQ(auth->UserData()->uid, id);

    // NewWorld leaves the scratch folder alone, so what the first sign-in stored is still there
    // for the second.
    NewWorld();  // a later run of the same installation
    Make();
    // The stored id does not show until this run has signed in.
    EXPECT_EQ(auth->ID(), "undefined");
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(auth->ID(), id);
}

TEST_F(CloudAuthenticatorTest, FailedSignInsStaySignedOut) {
    struct Case {
        SignInOutcome outcome;
        const char* line;
    };
    for (const Case& c : {Case{SignInOutcome::Fail, "Anonymous sign-in met an error: The network is unreachable."},
                          Case{SignInOutcome::Cancel, "Anonymous sign-in was cancelled."}}) {
        NewWorld();
        // The backend is looked up through the world, so the outcome has to be set after NewWorld;
        // set earlier, it would go to the old world's backend.
        backend().settings.signInOutcome = c.outcome;
        Make();
        EXPECT_FALSE(SignIn());
        EXPECT_FALSE(auth->Authenticated());
        EXPECT_EQ(auth->ID(), "undefined");
        EXPECT_EQ(events, std::vector<std::string>{"in-failed"});
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
}

TEST_F(CloudAuthenticatorTest, SignOutEndsTheSessionButKeepsTheSharedApp) {
    Make();
    engine::Task<void> idle = auth->SignOut();  // nobody signed in: nothing happens
    EXPECT_TRUE(idle.IsCompletedSuccessfully());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Logged("Trying to log out"));

    ASSERT_TRUE(SignIn());
    // Taken while signed in, to compare with after the sign-out.
    auto shared = sdk::cloud::CloudApp::Existing();
    engine::Task<void> out = auth->SignOut();
    Frames(1);
    EXPECT_TRUE(out.IsCompletedSuccessfully());
    EXPECT_EQ(events, (std::vector<std::string>{"in", "before-out", "out"}));
    // IndexOf gives -1 for a missing line, so this fails if nothing was disposed. The Count check
    // at the end confirms that the other line exists.
    EXPECT_GT(IndexOf("Disposed"), IndexOf("Trying to log out"));
    EXPECT_FALSE(auth->Authenticated());
    EXPECT_EQ(auth->ID(), "undefined");
    EXPECT_EQ(sdk::cloud::CloudApp::Existing(), shared);  // the other services' app lives on

    engine::Task<void> again = auth->SignOut();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(Count("Trying to log out"), 1);
}

TEST_F(CloudAuthenticatorTest, SignOutWaitsForTheWorkHandedToItWithABound) {
    Make();
    ASSERT_TRUE(SignIn());
    // The test decides when this task ends, which keeps the sign-out waiting for as long as it
    // needs.
    engine::TaskCompletionSource<void> upload;
    bool signedInDuringUpload = false;
    // The work is handed over from inside the event, while the sign-out is already under way and
    // the user is still signed in.
    subs.push_back(auth->OnBeforeSignOutEvent().Subscribe([&] {
        signedInDuringUpload = auth->Authenticated();
        auth->WaitBeforeSignOut(upload.Task());
    }));
    engine::Task<void> out = auth->SignOut();
    EXPECT_TRUE(auth->SignOut().IsCompletedSuccessfully());  // a second call while one runs does nothing
    Frames(10);
    // Ten frames pass with the upload open, and both the task and the session must hold; one frame
    // after SetResult the sign-out is through.
    EXPECT_FALSE(out.IsCompleted());
    EXPECT_TRUE(auth->Authenticated());
    upload.SetResult();
    Frames(1);
    EXPECT_TRUE(out.IsCompletedSuccessfully());
    EXPECT_TRUE(signedInDuringUpload);
    // The refused second call must not have raised the events again.
    EXPECT_EQ(std::count(events.begin(), events.end(), "before-out"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "out"), 1);

    // Work that never ends holds the sign-out for at most the bound.
    ASSERT_TRUE(SignIn());
    engine::TaskCompletionSource<void> stuck;
    subs.back() = auth->OnBeforeSignOutEvent().Subscribe([&] { auth->WaitBeforeSignOut(stuck.Task()); });
    engine::Task<void> bounded = auth->SignOut();
    // Stops 0.1 s short of the bound, where the sign-out must still wait. The next 0.2 s carry the
    // clock to 0.1 s past it, so the check does not depend on the exact frame.
    Seconds(liveops::CloudAuthenticatorBase::kSignOutWaitMs / 1000.0 - 0.1);
    EXPECT_FALSE(bounded.IsCompleted());
    Seconds(0.2);
    EXPECT_TRUE(bounded.IsCompletedSuccessfully());
    EXPECT_FALSE(auth->Authenticated());
}

}  // namespace
