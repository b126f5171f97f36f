/*
 * Tests copying live objects and building prefab instances from files. Every test starts from the
 * same tree, a template with one child and references that point both into the tree and out of it,
 * next to an object outside. The copies are then checked for remapped references, placement, the
 * order of wake-up calls and the handling of faults. Wake-ups are read from the shared journal and
 * faults from the shared error list, whose count grows through a test.
 */
#include <gtest/gtest.h>

#include "ReflectFixture.h"
#include "engine/reflect/Instantiate.h"

using engine::GameObject;

namespace reflect_test {
namespace {

class Instantiate : public ReflectTest {
protected:
    // template (inactive child "part" with a label), and an outside object.
    GameObject* outside = nullptr;
    GameObject* templ = nullptr;
    GameObject* part = nullptr;

    // The base class goes first, since the code below works in its world.
    void SetUp() override {
        ReflectTest::SetUp();
        outside = &world.CreateGameObject("Outside");
        outside->AddComponent<ProbeLabel>().text = "outside";
        templ = &world.CreateGameObject("Template");
        templ->transform().localPosition = {1, 0, 0};
        part = &world.CreateGameObject("Part");
        part->transform().SetParent(&templ->transform(), false);
        // Set after the parenting, so it is relative to the template: the part's world position is
        // (1, 0, 0) + (0, 2, 0) = (1, 2, 0).
        part->transform().localPosition = {0, 2, 0};
        part->AddComponent<ProbeLabel>().text = "part";
        auto& link = templ->AddComponent<ProbeLink>();
        // These three point to the same child as an object, a component and a transform, so each
        // kind of reference has to be remapped.
        link.object = part;
        link.label = part->GetComponent<ProbeLabel>();
        link.place = &part->transform();
        // Mixes a reference that must survive copying with one that must change, here to the
        // copied root itself.
        link.list = {engine::Ref<GameObject>(outside), engine::Ref<GameObject>(templ)};
        link.value = 3;
        auto& menu = templ->AddComponent<ProbeMenu>();
        menu.versionText = outside->GetComponent<ProbeLabel>();
        // Puts a reference inside a record inside a list, which a copy reaches only by going
        // through nested fields.
        menu.modes = {ModeData{Mood::PANIC, {"r"}, {}, engine::Ref<GameObject>(part)}};
        // Gives the copy a switched-off component, to show that the enabled flag is carried over.
        menu.SetEnabled(false);
        world.Step();
    }
};

TEST_F(Instantiate, RemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    GameObject& copy = engine::Instantiate(*templ);
    // Instantiate returns a reference, so this checks that it is a new object and not the
    // original.
    ASSERT_NE(&copy, templ);
    EXPECT_EQ(copy.name(), "Template");
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copyPart = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copyPart.transform().localPosition, (engine::Vec3{0, 2, 0}));
    EXPECT_EQ(copyPart.GetComponent<ProbeLabel>()->text, "part");

    auto* link = copy.GetComponent<ProbeLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->object.get(), &copyPart);
    EXPECT_EQ(link->label.get(), copyPart.GetComponent<ProbeLabel>());
    EXPECT_EQ(link->place.get(), &copyPart.transform());
    ASSERT_EQ(link->list.size(), 2u);
    // The outside object is not part of the copied tree, so the entry still points to the
    // original.
    EXPECT_EQ(link->list[0].get(), outside);
    EXPECT_EQ(link->list[1].get(), &copy);
    EXPECT_FLOAT_EQ(link->value, 3);

    auto* menu = copy.GetComponent<ProbeMenu>();
    EXPECT_EQ(menu->versionText.get(), outside->GetComponent<ProbeLabel>());
    ASSERT_EQ(menu->modes.size(), 1u);
    EXPECT_EQ(menu->modes[0].marker.get(), &copyPart);  // inside a record, too
    EXPECT_FALSE(menu->enabled());
    // The component is disabled and has still had its Awake: that depends on the object being
    // active, not on the component being enabled.
    EXPECT_TRUE(menu->awoken());

    // The original is untouched.
    EXPECT_EQ(templ->GetComponent<ProbeLink>()->object.get(), part);
}

TEST_F(Instantiate, PlacementWithAndWithoutParent) {
    GameObject& holder = world.CreateGameObject("Holder");
    holder.transform().localPosition = {10, 0, 0};
    // Without a parent: the original's world place, at the root.
    GameObject& loose = engine::Instantiate(*part);
    EXPECT_EQ(loose.transform().parent(), nullptr);
    EXPECT_EQ(loose.transform().position(), (engine::Vec3{1, 2, 0}));
    // With one: the original's local values under it.
    GameObject& held = engine::Instantiate(*part, &holder.transform());
    EXPECT_EQ(held.transform().parent(), &holder.transform());
    // Only the local value is kept; with the holder at x = 10 the copy stands at (10, 2, 0) in the
    // world.
    EXPECT_EQ(held.transform().localPosition, (engine::Vec3{0, 2, 0}));
}

TEST_F(Instantiate, CopyOfAnInactiveTemplateStaysAsleepAndWakesWhenActivated) {
    GameObject& sleeping = world.CreateGameObject("Sleeping");
    sleeping.AddComponent<ProbeJournal>().label = "orig";
    sleeping.SetActive(false);
    // Drops whatever the original wrote, so later entries can only come from the copy.
    journal.clear();
    GameObject& copy = engine::Instantiate(sleeping);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(journal.empty());
    copy.SetActive(true);
    // There is no Start entry, as the world has not been stepped since the copy woke.
    EXPECT_EQ(journal, (std::vector<std::string>{"orig:Awake", "orig:OnEnable"}));
}

TEST_F(Instantiate, WakesInTreeOrderAfterInjection) {
    struct Service : IProbeService {
        int Value() const override { return 9; }
    } service;
    // Fills in the service on components that need one and accepts all others unchanged.
    engine::SetInjector(world, [&](engine::Component& c) {
        if (auto* n = dynamic_cast<ProbeNeedsService*>(&c)) n->service = &service;
        return true;
    });
    GameObject& t = world.CreateGameObject("T");
    t.SetActive(false);  // keep the template itself asleep
    t.AddComponent<ProbeJournal>().label = "root";
    t.AddComponent<ProbeNeedsService>();
    GameObject& child = world.CreateGameObject("C");
    child.transform().SetParent(&t.transform(), false);
    child.AddComponent<ProbeJournal>().label = "child";
    journal.clear();

    GameObject* copy = engine::TryInstantiate(t);
    ASSERT_NE(copy, nullptr);
    // The copy takes over the template's inactive state, so nothing in it has woken until this
    // call.
    copy->SetActive(true);
    // A value of 9 proves the service was set before Awake ran; without it the probe would hold
    // -1.
    EXPECT_EQ(copy->GetComponent<ProbeNeedsService>()->seenInAwake, 9);
    // The root finishes both calls before the child gets its first, so the order is object by
    // object, not all Awake calls first.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
}

TEST_F(Instantiate, FaultsAreLoud) {
    // Counted before the needy object exists, which is why one more is expected after the failed
    // copy.
    const size_t before = world.objectCount();
    // A required service nobody provides: TryInstantiate leaves nothing behind...
    GameObject& needy = world.CreateGameObject("Needy");
    needy.SetActive(false);
    needy.AddComponent<ProbeNeedsService>();
    EXPECT_EQ(engine::TryInstantiate(needy), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ProbeNeedsService.service"), std::string::npos) << errors[0];
    EXPECT_EQ(world.objectCount(), before + 1);
    // ...Instantiate returns the copy, inactive, so nothing runs without its service.
    needy.SetActive(true);
    GameObject& faulty = engine::Instantiate(needy);
    EXPECT_FALSE(faulty.activeSelf());
    EXPECT_FALSE(faulty.GetComponent<ProbeNeedsService>()->awoken());
    EXPECT_EQ(errors.size(), 2u);

    // An unregistered component type cannot be copied.
    GameObject& odd = world.CreateGameObject("Odd");
    odd.AddComponent<ProbeUnregistered>();
    EXPECT_EQ(engine::TryInstantiate(odd), nullptr);
    // The third line in all: one from each of the two faulty copies above and one from here.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("not registered"), std::string::npos) << errors[2];
}

TEST_F(Instantiate, PrefabFileUnderAParent) {
    GameObject& holder = world.CreateGameObject("Holder");
    engine::SceneLoadOptions options;
    options.assetsRoot = DataDir();
    // A relative path is looked up under the assets root from the options; the second call passes
    // the full path and no options.
    GameObject* a = engine::InstantiatePrefab("prefabs/lamp.json", &holder.transform(), options);
    GameObject* b = engine::InstantiatePrefab(DataDir() / "prefabs" / "lamp.json", &holder.transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(holder.transform().childCount(), 2);
    GameObject& bulbB = b->transform().GetChild(0)->gameObject();
    // The reference leads to this instance's own child, so the two lamps do not share objects.
    EXPECT_EQ(b->GetComponent<ProbeLink>()->object.get(), &bulbB);
    EXPECT_EQ(b->GetComponent<ProbeLabel>()->text, "off");
    EXPECT_TRUE(b->GetComponent<ProbeLabel>()->awoken());

    EXPECT_EQ(engine::InstantiatePrefab(DataDir() / "prefabs" / "missing.json"), nullptr);
    // One line in all, so neither of the two good loads reported anything.
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace reflect_test
