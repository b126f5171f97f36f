/*
 * Checks the path from a scene file to live objects and back again. Numbered fixtures go through
 * the world's scene switch, while scenes written by the tests mostly go straight to LoadSceneFile
 * with a local Scene. The checks cover field values and references, the order of Awake, OnEnable
 * and Start, prefab overrides, dumping, and service injection. Order is proved by side effects:
 * lines in the journal, or values that a component or the injector saw at the time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "ReflectFixture.h"
#include "engine/reflect/Fields.h"

using engine::GameObject;
using nlohmann::json;

namespace reflect_test {
namespace {

class SceneLoad : public ReflectTest {};

TEST_F(SceneLoad, FieldsOfEveryKindAndReferencesResolve) {
    ASSERT_TRUE(LoadFixture(0));
    EXPECT_EQ(world.loadedScene()->name(), "Probe");
    GameObject* menuGo = Find("Menu");
    // The ASSERT forms end the test here, since the lines below dereference the pointer.
    ASSERT_NE(menuGo, nullptr);
    EXPECT_EQ(menuGo->tag, "MainMenu");
    EXPECT_EQ(menuGo->layer, 5);
    EXPECT_EQ(menuGo->transform().localPosition, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(menuGo->transform().localScale, (engine::Vec3{2, 2, 2}));
    // Rotation is stored as a quaternion, so the angle comes back only approximately and is
    // compared within 0.001.
    EXPECT_NEAR(menuGo->transform().localEulerAngles().y, 90, 1e-3);

    auto* menu = menuGo->GetComponent<ProbeMenu>();
    ASSERT_NE(menu, nullptr);
    // Base-class fields load too.
    EXPECT_FLOAT_EQ(menu->fadeTime, 2.5f);
    EXPECT_TRUE(menu->logEnabled);
    // References to a component, an object (inactive) and a transform.
    EXPECT_EQ(menu->versionText.get(), Get<ProbeLabel>("Version"));
    EXPECT_EQ(menu->versionText->text, "v1.2");
    EXPECT_EQ(menu->window.get(), Find("Window"));
    // A reference to a transform resolves to the transform of the object whose id is named, so the
    // expected value is the camera's own transform.
    EXPECT_EQ(menu->target.get(), &Find("Camera")->transform());
    // Records and lists, enums by name (with explicit values).
    ASSERT_EQ(menu->modes.size(), 2u);
    EXPECT_EQ(menu->modes[0].mood, Mood::PANIC);
    EXPECT_EQ(menu->modes[0].rules, (std::vector<std::string>{"no lights", "one life"}));
    ASSERT_EQ(menu->modes[0].details.size(), 1u);
    EXPECT_EQ(menu->modes[0].details[0].text, "dark");
    EXPECT_EQ(menu->modes[0].details[0].weight, 3);
    EXPECT_EQ(menu->modes[0].marker.get(), Find("Camera"));
    EXPECT_EQ(menu->modes[1].mood, Mood::CALM);
    EXPECT_TRUE(menu->modes[1].rules.empty());
    EXPECT_EQ(menu->mood, Mood::TENSE);
    EXPECT_EQ(menu->count, 3);
    EXPECT_DOUBLE_EQ(menu->ratio, 0.125);
    EXPECT_EQ(menu->term, "menu.title");
    EXPECT_EQ(menu->size, (engine::Vec2{4, 3}));
    EXPECT_EQ(menu->offset, (engine::Vec3{0.5f, -1, 2}));
    engine::Vec3 e = menu->turn.eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_EQ(menu->tint, (engine::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(menu->film.path, "video/intro.webm");
    EXPECT_EQ(menu->weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(menu->flags, (std::vector<bool>{true, false, true}));
    // A list of references, one naming a derived type, one null.
    ASSERT_EQ(menu->labels.size(), 3u);
    EXPECT_EQ(menu->labels[0].get(), Get<ProbeLabel>("Version"));
    // The list holds ProbeLabel references, and a ProbeFancyLabel fits because it derives from
    // that type.
    EXPECT_EQ(menu->labels[1].get(), Get<ProbeFancyLabel>("Fancy"));
    EXPECT_FALSE(menu->labels[2]);
    EXPECT_EQ(Get<ProbeFancyLabel>("Fancy")->glow, (engine::Color{1, 0, 0, 0.5f}));

    // "enabled": false and "active": false.
    auto labels = menuGo->GetComponents<ProbeLabel>();
    // Menu carries one label of its own, the disabled one; the labels called Version and Fancy are
    // on other objects.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_FALSE(labels[0]->enabled());
    EXPECT_TRUE(labels[0]->awoken());  // Awake runs for disabled components too
    EXPECT_FALSE(Find("Window")->activeSelf());
    EXPECT_FALSE(Get<ProbeFancyLabel>("Fancy")->awoken());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoad, AwakeInFileOrderSeesTheWholeSceneAndPrecedesEveryStart) {
    // LoadFixture has already run one step, which brings Awake and OnEnable but not yet Start.
    ASSERT_TRUE(LoadFixture(1));
    // Depth first, components as listed; the inactive object does not wake; a disabled
    // component wakes but is not enabled.
    const std::vector<std::string> woken = {"a1:Awake sees d", "a1:OnEnable", "a2:Awake", "a2:OnEnable",
                                            "b:Awake",         "b:OnEnable",  "c:Awake",  "c:OnEnable",
                                            "d:Awake"};
    EXPECT_EQ(journal, woken);
    world.Step();
    std::vector<std::string> all = woken;
    // Start follows in the next step and in the same order. The disabled d gets none, so four
    // lines are added to the nine already there.
    for (const char* s : {"a1:Start", "a2:Start", "b:Start", "c:Start"}) all.push_back(s);
    EXPECT_EQ(journal, all);
}

TEST_F(SceneLoad, PrefabInstancesAreScopedAndOverridden) {
    ASSERT_TRUE(LoadFixture(2));
    // The message is evaluated only when the assertion fails, and then errors has at least one
    // entry, so front() is valid.
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto roots = world.loadedScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 4u);
    GameObject& lamp1 = *roots[0];
    GameObject& lamp2 = *roots[1];
    GameObject& post = *roots[2];
    EXPECT_EQ(lamp1.name(), "Lamp");
    EXPECT_EQ(lamp2.name(), "Lamp Two");
    EXPECT_EQ(lamp2.transform().localPosition, (engine::Vec3{5, 0, 0}));

    // Each instance's references stay inside that instance.
    GameObject& bulb1 = lamp1.transform().GetChild(0)->gameObject();
    GameObject& bulb2 = lamp2.transform().GetChild(0)->gameObject();
    auto* link1 = lamp1.GetComponent<ProbeLink>();
    auto* link2 = lamp2.GetComponent<ProbeLink>();
    // Both lamps share the same ids inside the prefab, so a lookup without a scope per instance
    // could link the second lamp to the first lamp's bulb.
    EXPECT_EQ(link1->object.get(), &bulb1);
    EXPECT_EQ(link1->label.get(), bulb1.GetComponent<ProbeLabel>());
    EXPECT_EQ(link1->place.get(), &bulb1.transform());
    EXPECT_EQ(link2->object.get(), &bulb2);

    // Overrides change one instance only; their references resolve in the scene.
    EXPECT_EQ(lamp1.GetComponent<ProbeLabel>()->text, "off");
    EXPECT_EQ(lamp2.GetComponent<ProbeLabel>()->text, "on");
    EXPECT_FLOAT_EQ(link1->value, 1);
    EXPECT_FLOAT_EQ(link2->value, 2);
    ASSERT_EQ(link2->list.size(), 1u);
    // The overriding reference names an object outside the prefab, so it has to be looked up among
    // the scene's ids and not among those of the instance.
    EXPECT_EQ(link2->list[0].get(), Find("Watcher"));

    // A nested prefab: the scene's override wins over the outer prefab's.
    GameObject& top = post.transform().GetChild(0)->gameObject();
    EXPECT_EQ(top.name(), "Lamp");
    EXPECT_EQ(top.transform().localPosition, (engine::Vec3{0, 3, 0}));
    // The path goes two levels down, from the post to the lamp nested in it and on to that lamp's
    // bulb, whose text was set by the scene.
    EXPECT_EQ(top.transform().GetChild(0)->gameObject().GetComponent<ProbeLabel>()->text, "scene bulb");

    // The scene refers into instances by "<instance>/<id>".
    auto* watcher = Get<ProbeLink>("Watcher");
    EXPECT_EQ(watcher->object.get(), &bulb2);
    EXPECT_EQ(watcher->label.get(), lamp2.GetComponent<ProbeLabel>());
    EXPECT_EQ(watcher->place.get(), &top.transform());
}

// Nearly-equal numbers compare equal (Euler angles go through a quaternion).
bool SameJson(const json& a, const json& b, std::string& where, const std::string& path = "") {
    // Numbers are handled before the types are compared, so an integer 1 and a float 1.0 match.
    // Two numbers more than 0.001 apart fall through to the report at the end.
    if (a.is_number() && b.is_number()) {
        if (std::abs(a.get<double>() - b.get<double>()) <= 1e-3) return true;
    } else if (a.type() != b.type()) {
    } else if (a.is_array()) {
        // Arrays of different length also fall through, and the report then shows both arrays
        // whole.
        if (a.size() == b.size()) {
            for (size_t i = 0; i < a.size(); ++i)
                if (!SameJson(a[i], b[i], where, path + "[" + std::to_string(i) + "]")) return false;
            return true;
        }
    } else if (a.is_object()) {
        // With equal sizes, finding each key of a in b proves that the key sets are the same, so b
        // needs no loop of its own.
        if (a.size() == b.size()) {
            // contains is asked first because operator[] on a const object needs an existing key.
            // The path grows on the way down, for example to ".objects[0].name".
            for (auto it = a.begin(); it != a.end(); ++it)
                if (!b.contains(it.key()) || !SameJson(*it, b[it.key()], where, path + "." + it.key())) return false;
            return true;
        }
    } else if (a == b) {
        return true;
    }
    // The innermost mismatch is reached first and fills where; the check for empty keeps a later
    // one from replacing it.
    if (where.empty()) where = path + ": " + a.dump() + " vs " + b.dump();
    return false;
}

TEST_F(SceneLoad, LoadDumpLoadKeepsEveryValue) {
    // Scene 0 brings fields of many kinds and scene 2 brings prefab instances, so both are taken
    // through the round trip.
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        // Two worlds of their own keep the loads apart, so the second load cannot resolve a
        // reference to an object of the first.
        engine::World first;
        first.SetSceneSource(engine::MakeSceneSource(DataDir() / "scenes"));
        first.LoadScene(index);
        first.Step();
        ASSERT_NE(first.loadedScene(), nullptr);
        json dump1 = engine::DumpScene(*first.loadedScene());
        // Two empty dumps would compare equal, so the first must contain objects for the
        // comparison to mean anything.
        ASSERT_FALSE(dump1["objects"].empty());

        auto dir = Scratch();
        auto file = dir / "scenes" / "05-dump.json";
        Write(file, dump1.dump(2));
        engine::World second;
        // This scene is built with index 5 and the name "dump" to go with the file name, whatever
        // fixture the content came from.
        engine::Scene scene(5, "dump");
        ASSERT_TRUE(engine::LoadSceneFile(file, second, scene));
        json dump2 = engine::DumpScene(scene);
        // Index and name belong to the Scene object made above and differ from the fixture's on
        // purpose, so they are levelled before the contents are compared.
        dump2["index"] = dump1["index"];
        dump2["name"] = dump1["name"];
        std::string where;
        EXPECT_TRUE(SameJson(dump1, dump2, where)) << where;
        second.Step();
        // The scene is a local that was filled directly and not by the world's scene switch, so
        // its objects are destroyed by hand while both the scene and the world exist.
        for (GameObject* root : scene.GetRootGameObjects()) second.DestroyImmediate(*root);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoad, DumpShowsFileIdsAndKindsAsInTheFile) {
    ASSERT_TRUE(LoadFixture(0));
    json f = engine::DumpFields(*Get<ProbeMenu>("Menu"));
    // The json library turns nested pairs that begin with a string into an object, while the plain
    // number lists further down become arrays.
    EXPECT_EQ(f["versionText"], (json{{"ref", "version"}, {"component", "ProbeLabel"}}));
    EXPECT_EQ(f["window"], (json{{"ref", "window"}}));
    EXPECT_EQ(f["target"], (json{{"ref", "camera"}}));
    // Enums are written by name, so a dump does not depend on their numeric values.
    EXPECT_EQ(f["mood"], "TENSE");
    EXPECT_EQ(f["modes"][0]["mood"], "PANIC");
    EXPECT_EQ(f["film"], (json{{"asset", "video/intro.webm"}}));
    EXPECT_EQ(f["weights"], (json{0.5, 1.0}));
    EXPECT_EQ(f["tint"], (json{1.0, 0.5, 0.25, 1.0}));
    EXPECT_EQ(f["fadeTime"], 2.5);
    EXPECT_EQ(f["labels"][2], nullptr);
    EXPECT_FALSE(f.contains("optionalService"));  // injected, not scene data
}

TEST_F(SceneLoad, CheckScenesPassesTheFixtures) { EXPECT_EQ(engine::CheckScenes(DataDir()), 0) << errors.front(); }

class FakeService : public IProbeService {
public:
    // A value unlikely to turn up by chance, so finding it in seenInAwake proves that this service
    // was called.
    int Value() const override { return 42; }
};

// Two observations fix the order: the injector sees count as 7, so the fields were loaded before
// it ran, and seenInAwake is 42, so the service was in place before Awake.
TEST_F(SceneLoad, InjectionRunsAfterFieldsAndBeforeAwake) {
    auto dir = Scratch();
    Write(dir / "scenes" / "00-inject.json", R"({"format": 1, "index": 0, "name": "Inject", "objects": [
        {"id": "user", "name": "User", "components": [{"type": "ProbeNeedsService"}, {"type": "ProbeMenu", "fields": {"count": 7}}]}]})");
    FakeService service;
    std::vector<int> countsAtInjection;
    engine::SceneLoadOptions options;
    // The injector gets components of different types and picks out the ones it knows by
    // dynamic_cast. It leaves optionalService unset and still returns true.
    options.injector = [&](engine::Component& c) {
        if (auto* n = dynamic_cast<ProbeNeedsService*>(&c)) n->service = &service;
        if (auto* m = dynamic_cast<ProbeMenu*>(&c)) countsAtInjection.push_back(m->count);
        return true;
    };
    engine::Scene scene(0, "Inject");
    ASSERT_TRUE(engine::LoadSceneFile(dir / "scenes" / "00-inject.json", world, scene, options));
    auto* user = scene.GetRootGameObjects().at(0)->GetComponent<ProbeNeedsService>();
    EXPECT_EQ(user->seenInAwake, 42);
    EXPECT_EQ(countsAtInjection, std::vector<int>{7});
    // The optional field may stay empty.
    EXPECT_EQ(scene.GetRootGameObjects().at(0)->GetComponent<ProbeMenu>()->optionalService, nullptr);
    // The fixture's world outlives the local service and scene, so the objects are removed before
    // either goes out of scope.
    for (GameObject* root : scene.GetRootGameObjects()) world.DestroyImmediate(*root);
}

// No injector is given, so the required field cannot be filled and the whole load has to be rolled
// back.
TEST_F(SceneLoad, MissingRequiredServiceFailsNamingClassFieldAndInterface) {
    auto dir = Scratch();
    auto file = dir / "scenes" / "00-inject.json";
    // The object "first" is complete and comes before the faulty one. Its journal component would
    // show whether anything had woken before the failure was found.
    Write(file, R"({"format": 1, "index": 0, "name": "Inject", "objects": [
        {"id": "first", "components": [{"type": "ProbeJournal", "fields": {"label": "first"}}]},
        {"id": "user", "name": "User", "components": [{"type": "ProbeNeedsService"}]}]})");
    // Taken before the load, so the count afterwards shows whether objects made on the way were
    // removed again.
    const size_t before = world.objectCount();
    engine::Scene scene(0, "Inject");
    EXPECT_FALSE(engine::LoadSceneFile(file, world, scene));
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part : {"00-inject.json", "object 'user' (User)", "ProbeNeedsService.service",
                             "reflect_test::IProbeService"})
        EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in: " << errors[0];
    // Nothing of the scene is left, and nothing woke.
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_TRUE(scene.GetRootGameObjects().empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(SceneLoad, WorldInjectorServesSceneSourceBuilds) {
    FakeService service;
    // Here the injector is attached to the world, because a load through the scene source gives
    // the test no place to pass SceneLoadOptions.
    engine::SetInjector(world, [&](engine::Component& c) {
        if (auto* n = dynamic_cast<ProbeNeedsService*>(&c)) n->service = &service;
        return true;
    });
    auto dir = Scratch();
    Write(dir / "scenes" / "03-inject.json", R"({"format": 1, "index": 3, "name": "Third", "objects": [
        {"id": "user", "name": "User", "components": [{"type": "ProbeNeedsService"}]}]})");
    world.SetSceneSource(engine::MakeSceneSource(dir / "scenes"));
    // The only file has index 3, so the count is 4, the highest index plus one. The indexes 0 to 2
    // are gaps with an empty name.
    EXPECT_EQ(world.sceneSource().count(), 4);
    EXPECT_EQ(world.sceneSource().name(3), "Third");
    EXPECT_EQ(world.sceneSource().name(1), "");
    world.LoadScene(3);
    world.Step();
    ASSERT_NE(Get<ProbeNeedsService>("User"), nullptr);
    EXPECT_EQ(Get<ProbeNeedsService>("User")->seenInAwake, 42);
    // A missing index fails with an error line.
    world.LoadScene(1);
    world.Step();
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace reflect_test
