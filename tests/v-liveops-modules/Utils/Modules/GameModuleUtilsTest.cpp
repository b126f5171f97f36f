/*
 * Boots a project context from a JSON file and checks the services that the utilities installer
 * puts into the container. SetUp writes the file to a temporary folder and boots it into the test
 * world; the installer component refers to three inactive objects that act as templates for the
 * logger, the connectivity checker and the time adapter. Those services exist once the boot is
 * over, while the factory and the token provider are made on first request. A consumer component
 * with injected fields shows when injection happens and what it delivers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "v-liveops-modules/Code/Utils/Cancellation/ICancellationTokenProvider.h"
#include "v-liveops-modules/Code/Utils/Connectivity/InternetConnectionCheckerTool.h"
#include "v-liveops-modules/Code/Utils/Factory/IVarnholtFactory.h"
#include "v-liveops-modules/Code/Utils/Modules/GameModuleUtils.h"
#include "engine/di/ProjectContext.h"
#include "support/WorldFixture.h"

namespace utils_modules_test {

// Asks for every service the utilities installer binds.
class UtilsConsumer : public engine::Component {
    NIVALOR_COMPONENT(UtilsConsumer, engine::Component)
public:
    liveops::IVLogger* vLogger = nullptr;
    liveops::IConnectivityChecker* connectivityChecker = nullptr;
    liveops::ITimeAdapter* timeAdapter = nullptr;
    // Recorded inside Awake, because a look at the pointers after the boot could not tell whether
    // they were filled before Awake or later.
    bool servicesSetAtAwake = false;
    static void Describe(engine::TypeDescriber<UtilsConsumer>& f) {
        f.inject("vLogger", &UtilsConsumer::vLogger, engine::InjectMode::Required);
        f.inject("connectivityChecker", &UtilsConsumer::connectivityChecker, engine::InjectMode::Required);
        f.inject("timeAdapter", &UtilsConsumer::timeAdapter, engine::InjectMode::Required);
    }
    void Awake() override { servicesSetAtAwake = vLogger && connectivityChecker && timeAdapter; }
};
// Registration lets the JSON below name this component by its type.
NIVALOR_REGISTER_COMPONENT(UtilsConsumer)

}  // namespace utils_modules_test

namespace {

namespace fs = std::filesystem;
using utils_modules_test::UtilsConsumer;

// The refs name other objects by id. logEnabled is false so that a test can see the template's
// settings reach the service, and the automatic connectivity check is off so that starting up
// sends no request. The consumer occurs twice: on the active context object for the boot test, and
// on an inactive object that the factory test copies.
const char* kContext = R"({"format": 1, "index": 0, "name": "Project", "objects": [
  {"id": "context", "components": [
    {"type": "GameModuleUtils", "fields": {"varnholtLogger": {"ref": "logger"},
                                           "connectivityChecker": {"ref": "connectivity"},
                                           "timeAdapter": {"ref": "time"}}},
    {"type": "UtilsConsumer"}]},
  {"id": "logger", "active": false, "components": [{"type": "VLogger", "fields": {"logEnabled": false}}]},
  {"id": "connectivity", "active": false, "components": [
    {"type": "NetworkConnectivityChecker", "fields": {"startAutomaticCheckOnStart": false, "timeOut": 100}}]},
  {"id": "time", "active": false, "components": [{"type": "TimeAdapter"}]},
  {"id": "consumerTemplate", "active": false, "components": [{"type": "UtilsConsumer"}]}]})";

class GameModuleUtilsTest : public testsupport::WorldTest {
protected:
    fs::path dir;
    void SetUp() override {
        // Nothing in this test may leave the machine.
        liveops::InternetConnectionCheckerTool::Current().SetTestUrls({"http://127.0.0.1:1/", "http://127.0.0.1:1/"});
        // The process id in the name keeps parallel runs from overwriting each other's project
        // file.
        dir = fs::temp_directory_path() / ("liveops-utils-module-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before Boot reads it.
        std::ofstream(dir / "project.json") << kContext;
        engine::DiResult boot = engine::ProjectContext::Boot(world, dir / "project.json");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on a booted container.
        ASSERT_TRUE(boot.ok()) << boot.message();
    }
    void TearDown() override { fs::remove_all(dir); }
    engine::Container& container() { return world.Service<engine::Container>(); }
};

TEST_F(GameModuleUtilsTest, TemplateServicesExistAtStartAndClassServicesOnFirstRequest) {
    for (auto type : {std::type_index(typeid(liveops::IVLogger)), std::type_index(typeid(liveops::IConnectivityChecker)),
                      std::type_index(typeid(liveops::ITimeAdapter))})
        EXPECT_TRUE(container().IsMade(type)) << type.name();
    // Asked before any Resolve in this test, since resolving makes these two services and would
    // hide that the boot had left them unmade.
    EXPECT_FALSE(container().IsMade(typeid(liveops::IVarnholtFactory)));
    EXPECT_FALSE(container().IsMade(typeid(liveops::ICancellationTokenProvider)));

    auto* consumer = world.FindFirst<UtilsConsumer>();
    ASSERT_NE(consumer, nullptr);
    EXPECT_TRUE(consumer->servicesSetAtAwake);
    auto* logger = world.FindFirst<liveops::VLogger>();
    ASSERT_NE(logger, nullptr);
    // The cast gives the interface pointer of the component, so the two addresses can be compared.
    // Equality shows that the consumer received the instance living in the world and not a second
    // one.
    EXPECT_EQ(consumer->vLogger, static_cast<liveops::IVLogger*>(logger));
    EXPECT_FALSE(consumer->vLogger->Enabled());  // the template's settings came along
    EXPECT_EQ(consumer->connectivityChecker,
              static_cast<liveops::IConnectivityChecker*>(world.FindFirst<liveops::NetworkConnectivityChecker>()));
    EXPECT_EQ(consumer->timeAdapter, static_cast<liveops::ITimeAdapter*>(world.FindFirst<liveops::TimeAdapter>()));

    auto* factory = container().Resolve<liveops::IVarnholtFactory>();
    auto* tokens = container().Resolve<liveops::ICancellationTokenProvider>();
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(tokens, nullptr);
    // Resolving again has to give the same pointer: the container makes one instance and keeps it.
    EXPECT_EQ(container().Resolve<liveops::IVarnholtFactory>(), factory);
    EXPECT_EQ(container().Resolve<liveops::ICancellationTokenProvider>(), tokens);
}

TEST_F(GameModuleUtilsTest, TheFactoryMakesInjectedCopiesOfTemplates) {
    auto* factory = container().Resolve<liveops::IVarnholtFactory>();
    ASSERT_NE(factory, nullptr);
    engine::GameObject* original = world.FindObject("consumerTemplate", true);
    ASSERT_NE(original, nullptr);

    engine::GameObject* copy = factory->InstantiateTemplate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // The JSON gives this consumer no service references and its members start out null, so a set
    // pointer has to come from injection.
    EXPECT_NE(copy->GetComponent<UtilsConsumer>()->vLogger, nullptr);

    engine::GameObject& parent = world.CreateGameObject("parent");
    // The same template is used a second time, so making the first copy must leave it usable. This
    // overload also places the copy under the given transform.
    engine::GameObject* child = factory->InstantiateTemplate(*original, parent.transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform().parent(), &parent.transform());
    EXPECT_NE(child->GetComponent<UtilsConsumer>()->timeAdapter, nullptr);
}

}  // namespace
