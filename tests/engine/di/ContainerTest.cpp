/*
 * Boots a project context from JSON written to a temporary folder and checks what the container
 * binds, creates and injects. Installers in that JSON bind interfaces either to template objects,
 * which are copied during boot, or to classes, which are made on first request. Components append
 * to a shared journal when they wake, so the tests can compare the order of injection and waking.
 * The fixture clears the journal and the instance counters before each test. Most tests boot the
 * shared world, while the failure cases give each boot a world of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/di/Container.h"
#include "engine/di/MonoInstaller.h"
#include "engine/di/ProjectContext.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/SceneLoader.h"
#include "support/WorldFixture.h"

namespace di_test {

// Filled by the Awake methods below. Tests that check a later step clear it first, so that entries
// from the boot do not count.
std::vector<std::string> gJournal;

struct ILogger {
    virtual ~ILogger() = default;
    virtual int Id() const = 0;
};
struct IStorage {
    virtual ~IStorage() = default;
    virtual int Slots() const = 0;
};
struct IStorageCallbacks {
    virtual ~IStorageCallbacks() = default;
    virtual void OnStored() = 0;
};
// No installer binds this interface, so it serves for both the optional field that stays null and
// the required field that fails the boot.
struct IMissing {
    virtual ~IMissing() = default;
};
struct IClock {
    virtual ~IClock() = default;
};
struct IA {
    virtual ~IA() = default;
};
struct IB {
    virtual ~IB() = default;
};

class DiLoggerService : public engine::Component, public ILogger {
    NIVALOR_COMPONENT(DiLoggerService, engine::Component)
public:
    // The default differs from the 42 given in the template JSON, so reading 42 from the service
    // shows that the field values were copied along.
    int id = 7;
    IStorage* storage = nullptr;  // template services pointing at each other
    static void Describe(engine::TypeDescriber<DiLoggerService>& f) {
        f.field("id", &DiLoggerService::id);
        f.inject("storage", &DiLoggerService::storage, engine::InjectMode::Optional);
    }
    int Id() const override { return id; }
    void Awake() override { gJournal.push_back("logger Awake"); }
};
NIVALOR_REGISTER_COMPONENT(DiLoggerService)

// Two interfaces behind the component base, so that each sits at its own offset.
class DiStorageService : public engine::Component, public IStorage, public IStorageCallbacks {
    NIVALOR_COMPONENT(DiStorageService, engine::Component)
public:
    // Required here, while the way back from the logger is optional. Both ends are template
    // services, so both pointers can be filled once the copies exist.
    ILogger* logger = nullptr;
    static void Describe(engine::TypeDescriber<DiStorageService>& f) {
        f.inject("logger", &DiStorageService::logger, engine::InjectMode::Required);
    }
    int Slots() const override { return 3; }
    void OnStored() override {}
};
NIVALOR_REGISTER_COMPONENT(DiStorageService)

class DiConsumer : public engine::Component {
    NIVALOR_COMPONENT(DiConsumer, engine::Component)
public:
    ILogger* logger = nullptr;
    IMissing* extra = nullptr;
    static void Describe(engine::TypeDescriber<DiConsumer>& f) {
        f.inject("logger", &DiConsumer::logger, engine::InjectMode::Required);
        f.inject("extra", &DiConsumer::extra, engine::InjectMode::Optional);
    }
    // Records whether the field was filled at the moment of waking. A check after the boot could
    // not tell injection before Awake from injection after it.
    void Awake() override { gJournal.push_back(std::string("consumer Awake, logger ") + (logger ? "set" : "empty")); }
};
NIVALOR_REGISTER_COMPONENT(DiConsumer)

class DiNeedsMissing : public engine::Component {
    NIVALOR_COMPONENT(DiNeedsMissing, engine::Component)
public:
    IMissing* missing = nullptr;
    static void Describe(engine::TypeDescriber<DiNeedsMissing>& f) {
        f.inject("missing", &DiNeedsMissing::missing, engine::InjectMode::Required);
    }
};
NIVALOR_REGISTER_COMPONENT(DiNeedsMissing)

// A class-made service that is a component: it gets an object of its own.
class DiClockService : public engine::Component, public IClock {
    NIVALOR_COMPONENT(DiClockService, engine::Component)
public:
    ILogger* logger = nullptr;
    static void Describe(engine::TypeDescriber<DiClockService>& f) {
        f.inject("logger", &DiClockService::logger, engine::InjectMode::Required);
    }
    void Awake() override { gJournal.push_back(std::string("clock Awake, logger ") + (logger ? "set" : "empty")); }
};
NIVALOR_REGISTER_COMPONENT(DiClockService)

// Plain class-made services whose fields point at each other.
struct CycleB;
struct CycleA : IA {
    // Counts constructions, so a cycle that made a second instance would show even if the pointers
    // looked right. Being static, it outlives a test and has to be reset in SetUp.
    inline static int made = 0;
    IB* b = nullptr;
    CycleA() { ++made; }
    static void Describe(engine::InjectDescriber<CycleA>& f) { f.inject("b", &CycleA::b, engine::InjectMode::Required); }
};
struct CycleB : IB {
    inline static int made = 0;
    IA* a = nullptr;
    // Nobody binds the container in these tests. It supplies itself to a field of its own type.
    engine::Container* container = nullptr;
    CycleB() { ++made; }
    static void Describe(engine::InjectDescriber<CycleB>& f) {
        f.inject("a", &CycleB::a, engine::InjectMode::Required);
        f.inject("container", &CycleB::container, engine::InjectMode::Required);
    }
};

class DiTestInstaller : public engine::MonoInstaller {
    NIVALOR_COMPONENT(DiTestInstaller, engine::MonoInstaller)
public:
    // Filled from the "ref" ids in the JSON before InstallBindings runs. An id left out leaves the
    // reference empty, which the "template missing" case uses.
    engine::Ref<DiLoggerService> logger;
    engine::Ref<DiStorageService> storage;
    static void Describe(engine::TypeDescriber<DiTestInstaller>& f) {
        f.field("logger", &DiTestInstaller::logger);
        f.field("storage", &DiTestInstaller::storage);
    }
    void InstallBindings(engine::Container& c) override {
        c.Bind<ILogger>().FromTemplate(logger);
        // One binding for two interfaces, so both lead to a single copy of the template and not to
        // one copy each.
        c.Bind<IStorage, IStorageCallbacks>().FromTemplate(storage);
        // The two classes need each other, so neither can be completed before the other is made.
        // Nothing is constructed at this point.
        c.Bind<IA>().FromClass<CycleA>();
        c.Bind<IB>().FromClass<CycleB>();
    }
};
NIVALOR_REGISTER_COMPONENT(DiTestInstaller)

// Binds the logger interface a second time.
class DiOtherInstaller : public engine::MonoInstaller {
    NIVALOR_COMPONENT(DiOtherInstaller, engine::MonoInstaller)
public:
    // The nested class may be declared further down, because member function bodies are compiled
    // once the whole class is known.
    void InstallBindings(engine::Container& c) override { c.Bind<ILogger>().FromClass<CycleLogger>(); }
    struct CycleLogger : ILogger {
        int Id() const override { return 0; }
    };
};
NIVALOR_REGISTER_COMPONENT(DiOtherInstaller)

}  // namespace di_test

namespace {

using namespace di_test;
namespace fs = std::filesystem;

// A list of objects without its surrounding brackets, which lets a test append further objects
// after a comma. Both templates are inactive, so they do not wake themselves, and the consumer
// shares the installer's object.
const char* kInstallerObjects = R"(
  {"id": "context", "components": [
    {"type": "DiTestInstaller", "fields": {"logger": {"ref": "loggerTemplate"}, "storage": {"ref": "storageTemplate"}}},
    {"type": "DiConsumer"}]},
  {"id": "loggerTemplate", "active": false, "components": [{"type": "DiLoggerService", "fields": {"id": 42}}]},
  {"id": "storageTemplate", "active": false, "components": [{"type": "DiStorageService"}]})";

class DiTest : public testsupport::WorldTest {
protected:
    fs::path dir;
    void SetUp() override {
        gJournal.clear();
        CycleA::made = CycleB::made = 0;
        // The process id and the test name keep test programs running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("nivalor-di-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const fs::path& file, const std::string& text) {
        std::ofstream(dir / file) << text;
    }
    // Wraps the objects in a complete project file and boots the fixture's world from it. The
    // result is returned unchecked, so each test has to look at ok() itself.
    engine::DiResult Boot(const std::string& objects) {
        Write("project.json", R"({"format": 1, "index": 0, "name": "Project", "objects": [)" + objects + "]}");
        return engine::ProjectContext::Boot(world, dir / "project.json");
    }
    engine::Container& container() { return world.Service<engine::Container>(); }
};

TEST_F(DiTest, TemplateServicesExistAtBootAreInjectedBeforeAwakeAndOutliveSceneLoads) {
    Write("scenes/00-level.json",
          R"({"format": 1, "index": 0, "name": "Level", "objects": [{"id": "c", "components": [{"type": "DiConsumer"}]}]})");
    engine::DiResult boot = Boot(kInstallerObjects);
    ASSERT_TRUE(boot.ok()) << boot.message();

    // The copy runs as the service; the inactive template stays a blueprint.
    auto* logger = world.FindFirst<DiLoggerService>();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->id, 42);
    EXPECT_TRUE(logger->gameObject().scene()->isProcessScene());
    // The cast moves the pointer to the ILogger part of the object, which is the address the
    // container has to hand out.
    EXPECT_EQ(container().Resolve<ILogger>(), static_cast<ILogger*>(logger));
    // With inactive objects included there are two: the template and its copy.
    EXPECT_EQ(world.FindAll<DiLoggerService>(true).size(), 2u);
    // The consumer wakes before the logger yet already has its pointer, so all fields are filled
    // before the first Awake. It also means that an Awake may receive a service whose own Awake
    // has not run yet.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"consumer Awake, logger set", "logger Awake"}));
    auto* contextConsumer = world.FindFirst<DiConsumer>();
    ASSERT_NE(contextConsumer, nullptr);
    EXPECT_EQ(contextConsumer->logger, static_cast<ILogger*>(logger));
    EXPECT_EQ(contextConsumer->extra, nullptr);  // optional and unbound

    world.SetSceneSource(engine::MakeSceneSource(dir / "scenes"));
    world.LoadScene(0);
    Frames(1);
    ASSERT_NE(world.loadedScene(), nullptr);
    EXPECT_EQ(gJournal.back(), "consumer Awake, logger set");
    // Loading the same scene again replaces its objects, while the service in the process scene
    // has to stay the same instance.
    world.LoadScene(0);
    Frames(1);
    engine::Ref<DiLoggerService> kept(logger);
    EXPECT_EQ(kept.get(), world.FindFirst<DiLoggerService>());
    // Counted over the boot and both loads: a service made anew for a scene would have added a
    // second entry.
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), "logger Awake"), 1);

    // A copy made through the container at run time is injected before it wakes too.
    gJournal.clear();
    engine::GameObject* copy = container().InstantiateInjected(contextConsumer->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<DiConsumer>()->logger, static_cast<ILogger*>(logger));
    // A single entry shows that the copy woke once, and that no service woke again for it.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"consumer Awake, logger set"}));
}

TEST_F(DiTest, ClassServicesAreMadeOnFirstRequestOnceAndTheirFieldCycleResolves) {
    ASSERT_TRUE(Boot(kInstallerObjects).ok());
    // Boot has bound the classes without constructing them.
    EXPECT_EQ(CycleA::made, 0);
    EXPECT_FALSE(container().IsMade(typeid(IA)));

    // Making CycleA asks for IB, and making CycleB asks for IA again. The second request has to
    // receive the CycleA already under way, otherwise the two would create each other without end.
    auto* a = static_cast<CycleA*>(container().Resolve<IA>());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(container().Resolve<IA>(), a);
    ASSERT_NE(a->b, nullptr);
    auto* b = static_cast<CycleB*>(a->b);
    EXPECT_EQ(b->a, a);
    EXPECT_EQ(b->container, &container());
    EXPECT_EQ(container().Resolve<IB>(), b);
    EXPECT_EQ(CycleA::made, 1);
    EXPECT_EQ(CycleB::made, 1);

    // A component class wakes on its own object once its fields are filled.
    container().Bind<IClock>().FromClass<DiClockService>();
    gJournal.clear();
    auto* clock = static_cast<DiClockService*>(container().Resolve<IClock>());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(container().Resolve<IClock>(), clock);
    EXPECT_TRUE(clock->gameObject().scene()->isProcessScene());
    EXPECT_EQ(gJournal, (std::vector<std::string>{"clock Awake, logger set"}));
}

TEST_F(DiTest, OneTemplateInstanceServesBothInterfacesTemplateCyclesResolveAndResolveStaysSafe) {
    ASSERT_TRUE(Boot(kInstallerObjects).ok());
    auto* storage = world.FindFirst<DiStorageService>();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(container().Resolve<IStorage>(), static_cast<IStorage*>(storage));
    // The two interfaces lie at different offsets in the object, so each needs its own converted
    // pointer. One raw address used for both would fail one of these checks.
    EXPECT_EQ(container().Resolve<IStorageCallbacks>(), static_cast<IStorageCallbacks*>(storage));
    EXPECT_EQ(container().Resolve<IStorage>()->Slots(), 3);
    auto* logger = world.FindFirst<DiLoggerService>();
    EXPECT_EQ(storage->logger, static_cast<ILogger*>(logger));
    EXPECT_EQ(logger->storage, static_cast<IStorage*>(storage));
    // Asking for an unbound interface gives null, unlike a required field, which fails the boot.
    EXPECT_EQ(container().Resolve<IMissing>(), nullptr);

    // A destroyed service reads as gone, never as a dangling pointer.
    engine::Destroy(storage->gameObject());
    Frames(1);
    EXPECT_EQ(container().Resolve<IStorage>(), nullptr);
    EXPECT_EQ(container().Resolve<IStorageCallbacks>(), nullptr);
}

TEST_F(DiTest, FaultyContextsFailTheBootNamingTheProblemAndLeaveNothing) {
    struct Case {
        const char* what;
        std::string objects;
        // Pieces of text that must all occur in the error message, in any order.
        std::vector<std::string> mentions;
    };
    // The first case adds a component whose required field nothing can fill. The second binds
    // ILogger again, and its message has to name both installers as well as the earlier service.
    // The third leaves the logger reference out while storage is set.
    const Case cases[] = {
        {"required field unbound",
         std::string(kInstallerObjects) + R"(, {"id": "needy", "components": [{"type": "DiNeedsMissing"}]})",
         {"DiNeedsMissing", "missing", "di_test::IMissing", "not bound"}},
        {"interface bound twice",
         std::string(kInstallerObjects) + R"(, {"id": "other", "components": [{"type": "DiOtherInstaller"}]})",
         {"DiOtherInstaller", "di_test::ILogger", "already bound", "DiLoggerService", "DiTestInstaller"}},
        {"template missing",
         R"({"id": "context", "components": [{"type": "DiTestInstaller", "fields": {"storage": {"ref": "s"}}}]},
            {"id": "s", "active": false, "components": [{"type": "DiStorageService"}]})",
         {"di_test::ILogger", "template", "missing", "DiTestInstaller"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so leftovers from one failed boot cannot affect the next.
        engine::World local;
        engine::DiResult r = [&] {
            Write("project.json", R"({"format": 1, "index": 0, "name": "Project", "objects": [)" + c.objects + "]}");
            return engine::ProjectContext::Boot(local, dir / "project.json");
        }();
        ASSERT_FALSE(r.ok());
        for (const std::string& m : c.mentions) EXPECT_NE(r.message().find(m), std::string::npos) << m << " in: " << r.message();
        // Objects read from the project file before the error was found must be gone as well.
        EXPECT_TRUE(local.processScene().GetRootGameObjects().empty());
        // The journal is not cleared between cases, so a component woken by an earlier case would
        // show here too.
        EXPECT_TRUE(gJournal.empty());  // nothing woke
    }
}

}  // namespace
