/*
 * Boots the whole cloud module from a JSON project context and follows a remote bool until it
 * leads to an app-open advert. Boot writes the context to disk and lets the project context
 * install the bindings; AddAppOpenUseCase then builds a scene object in code and injects it from
 * the same container. Stepping time runs start-up, the remote fetch and the advert loop. Remote
 * values are written before Boot, and Boot has to come before anything that resolves a service.
 */
#include <gtest/gtest.h>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Analytics/FBCloudAnalytics.h"
#include "v-liveops-modules/Code/Data/Cloud/Authentication/FBCloudAuthenticator.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/FBCloudInitializer.h"
#include "v-liveops-modules/Code/Data/Cloud/Modules/FB_GameModuleCloud_Basic.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/FBCloudRemoteConfig.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/RemoteConfigHooks.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/UseCases/RemoteConfigUseCases.h"
#include "engine/di/ProjectContext.h"
#include "sdk/cloud/Crashlytics.h"

namespace cloud_module_test {

// Records the app-open questions and shows; the advert becomes ready after `readyAfter`
// questions.
class FakeAOADisplayer : public engine::Component, public liveops::IAdsAOADisplayer {
    NIVALOR_COMPONENT(FakeAOADisplayer, engine::Component)
public:
    int readyAfter = 3;
    int asked = 0, shown = 0;
    std::string last;
    engine::Event<std::string> display;
    engine::Event<std::string, std::string> attempt;
    // Lets a template set the field. The context below does not, so 3 holds unless a test changes
    // it.
    static void Describe(engine::TypeDescriber<FakeAOADisplayer>& f) { f.field("readyAfter", &FakeAOADisplayer::readyAfter); }
    const std::string& LastDisplayedPlacement() const override { return last; }
    engine::Event<std::string>& OnDisplayAdEvent() override { return display; }
    engine::Event<std::string, std::string>& OnDisplayAdAttemptEvent() override { return attempt; }
    // Records the request and reports success at once; neither of the two events is raised.
    engine::Task<bool> DisplayAd(std::string placement) override {
        last = placement;
        ++shown;
        return engine::Task<bool>::FromResult(true);
    }
    void BeforeDisplayAd(const std::string&) override {}
    // The count goes up before it is compared: with readyAfter at 3, questions 1 to 3 get false
    // and the fourth gets true.
    bool CanDisplayAd(const std::string&) override { return ++asked > readyAfter; }
};
NIVALOR_REGISTER_COMPONENT(FakeAOADisplayer)

class AOAInstaller : public engine::MonoInstaller {
    NIVALOR_COMPONENT(AOAInstaller, engine::MonoInstaller)
public:
    engine::Ref<FakeAOADisplayer> displayer;
    static void Describe(engine::TypeDescriber<AOAInstaller>& f) { f.field("displayer", &AOAInstaller::displayer); }
    void InstallBindings(engine::Container& c) override { c.Bind<liveops::IAdsAOADisplayer>().FromTemplate(displayer); }
};
NIVALOR_REGISTER_COMPONENT(AOAInstaller)

}  // namespace cloud_module_test

namespace {

using namespace cloudtest;
using cloud_module_test::FakeAOADisplayer;

// The "context" object holds the two installers, whose refs name the other objects by id. Those
// are inactive because they serve as templates for the bindings and should not start by
// themselves. Crash reporting and the remote config hook sit on "init", so they come along with
// the initializer.
const char* kContext = R"({"format": 1, "index": 0, "name": "Project", "objects": [
  {"id": "context", "components": [
    {"type": "FB_GameModuleCloud_Basic", "fields": {
       "authenticator": {"ref": "auth"}, "initializer": {"ref": "init"},
       "cloudRemoteConfigInitializer": {"ref": "rc"}, "cloudRemoteConfigLoader": {"ref": "rcLoader"},
       "analytics": {"ref": "analytics"}}},
    {"type": "AOAInstaller", "fields": {"displayer": {"ref": "aoa"}}}]},
  {"id": "auth", "active": false, "components": [{"type": "FBCloudAuthenticator"}]},
  {"id": "init", "active": false, "components": [
    {"type": "FBCloudInitializer", "fields": {"logLevel": "Warning"}},
    {"type": "FBCrashService"},
    {"type": "InitializeRemoteConfigOnCloudInitialized"}]},
  {"id": "rc", "active": false, "components": [{"type": "FBCloudRemoteConfigInitializer"}]},
  {"id": "rcLoader", "active": false, "components": [{"type": "FBCloudRemoteConfigLoader"}]},
  {"id": "analytics", "active": false, "components": [{"type": "FBCloudAnalytics"}]},
  {"id": "aoa", "active": false, "components": [{"type": "FakeAOADisplayer"}]}]})";

class CloudModuleTest : public CloudTest {
protected:
    engine::Container& container() { return world->Service<engine::Container>(); }
    void Boot() {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Boot reads it.
        std::ofstream(dir / "project.json") << kContext;
        engine::DiResult boot = engine::ProjectContext::Boot(*world, dir / "project.json");
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_TRUE(boot.ok()) << boot.message();
    }
    // A scene object with an app-open use case on a remote bool.
    liveops::DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized* AddAppOpenUseCase() {
        liveops::DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized* useCase = nullptr;
        Build("aoa_on_remote", [&](engine::GameObject& go) {
            // The parameter name is set on the reader alone. The use case gets no name of its own
            // and acts on what the reader beside it fetched.
            auto& reader = go.AddComponent<liveops::FetchBoolParameterOnCloudRemoteConfigInitialized>();
            reader.parameterName = "show_aoa";
            useCase = &go.AddComponent<liveops::DOShowAppOpenAdOnFetchBoolParameterOnCloudRemoteConfigInitialized>();
            // This object does not come from the container, so its components get their services
            // by hand, through the container's InjectInto.
            for (engine::Component* c : go.GetComponents<engine::Component>())
                ASSERT_TRUE(container().InjectInto(*c).ok());
        });
        return useCase;
    }
    FakeAOADisplayer& displayer() {
        // Usable only after Boot, which makes the binding. Repeated calls give the same instance,
        // so a test can set readyAfter and later read the counters.
        return *dynamic_cast<FakeAOADisplayer*>(container().Resolve<liveops::IAdsAOADisplayer>());
    }
};

TEST_F(CloudModuleTest, BindsTheFiveServicesFromTheirTemplates) {
    Boot();
    // Asked before any Resolve call below, so a service found here was made by the boot and not by
    // the test's own request.
    for (auto type : {std::type_index(typeid(liveops::ICloudAuthenticator)), std::type_index(typeid(liveops::ICloudInitializer)),
                      std::type_index(typeid(liveops::ICloudAnalytics)),
                      std::type_index(typeid(liveops::ICloudRemoteConfigInitializer)),
                      std::type_index(typeid(liveops::ICloudRemoteConfigLoader))})
        EXPECT_TRUE(container().IsMade(type)) << type.name();
    EXPECT_NE(dynamic_cast<liveops::FBCloudAnalytics*>(container().Resolve<liveops::ICloudAnalytics>()), nullptr);
    auto* init = dynamic_cast<liveops::FBCloudInitializer*>(container().Resolve<liveops::ICloudInitializer>());
    ASSERT_NE(init, nullptr);
    // The initializer must hold the very authenticator others resolve; a second copy would sign in
    // without them noticing.
    EXPECT_EQ(init->cloudAuthenticator, container().Resolve<liveops::ICloudAuthenticator>());
}

// The whole start: sign-in, crash reporting, remote values, and a use case that keeps
// asking for an app-open advert every 500 ms until one can be shown.
TEST_F(CloudModuleTest, StartUpReachesTheRemoteValueUseCases) {
    WriteServer({{"show_aoa", "TRUE"}});
    Boot();
    AddAppOpenUseCase();
    // Long enough for the 200 ms start delay, the sign-in and the fetch.
    Seconds(0.5);
    EXPECT_TRUE(container().Resolve<liveops::ICloudAuthenticator>()->Authenticated());
    EXPECT_TRUE(sdk::cloud::Crashlytics::IsCrashlyticsCollectionEnabled());
    EXPECT_TRUE(Logged("GOT RESULT, show_aoa: True"));
    Seconds(3.0);
    // Three refusals and one yes. At 500 ms apart that takes about 1.5 s of the 3 s, so a loop
    // that went on after the advert would show a higher count.
    EXPECT_EQ(displayer().asked, 4);
    EXPECT_EQ(displayer().shown, 1);
    EXPECT_EQ(displayer().last, "Default");
    EXPECT_TRUE(Logged("Result of AOA is True"));
}

TEST_F(CloudModuleTest, AppOpenLoopEndsWithItsComponent) {
    WriteServer({{"show_aoa", "true"}});
    Boot();
    auto* useCase = AddAppOpenUseCase();
    // Far more questions than fit into this test, so the loop is still asking when its object is
    // destroyed.
    displayer().readyAfter = 1000;
    Seconds(1.5);
    const int asked = displayer().asked;
    EXPECT_GT(asked, 0);
    engine::Destroy(useCase->gameObject());
    // Time for about four more questions at 500 ms each, had the loop outlived its component.
    Seconds(2.0);
    EXPECT_EQ(displayer().asked, asked);
    EXPECT_EQ(displayer().shown, 0);
}

TEST_F(CloudModuleTest, RemoteFalseNeverAsks) {
    WriteServer({{"show_aoa", "false"}});
    Boot();
    AddAppOpenUseCase();
    // As long as the wait in which the positive case shows its advert, so a count of 0 is not due
    // to stopping early.
    Seconds(3.0);
    // Shows that the value did arrive: the loop stayed off because of false, not because the fetch
    // failed.
    EXPECT_TRUE(Logged("GOT RESULT, show_aoa: False"));
    EXPECT_EQ(displayer().asked, 0);
}

}  // namespace
