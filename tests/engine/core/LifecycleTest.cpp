/*
 * Checks the order in which components receive their lifecycle calls, and when destroyed objects
 * really go away. Recorder components append each call to a shared log, and the tests compare that
 * log after building objects, running frames, switching things on and off, or destroying them.
 * Later tests cover references to objects that are gone, destruction queues whose entries
 * disappear early, and the policies that decide which component holds a static instance slot.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::Ref;
using testsupport::Recorder;

namespace {

class Lifecycle : public testsupport::WorldTest {
protected:
    // Disabling comes after the component is added. Outside a BeginBuild/EndBuild pair Awake and
    // OnEnable have already run by then, so tests that want a component disabled from the start
    // add it inside a build batch.
    Recorder& Add(GameObject& go, const std::string& name, bool enabled = true) {
        auto& r = go.AddComponent<Recorder>(&log, name);
        if (!enabled) r.SetEnabled(false);
        return r;
    }
};

TEST_F(Lifecycle, RuntimeComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& go = world.CreateGameObject("a");
    Add(go, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(Lifecycle, BuildBatchWakesEveryObjectBeforeAnyStartInCreationOrder) {
    world.BeginBuild();
    auto& parent = world.CreateGameObject("p");
    auto& child = world.CreateGameObject("c");
    child.transform().SetParent(&parent.transform());
    auto& other = world.CreateGameObject("o");
    Add(parent, "p");
    Add(child, "c");
    Add(other, "o");
    // Nothing wakes while the batch is open, so the hierarchy can be completed first.
    EXPECT_TRUE(log.empty());
    world.EndBuild();
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "o:Awake", "o:OnEnable"}));
    log.clear();
    Frames(1);
    // Every Start comes before the first Update, so an Update can rely on the other objects of the
    // batch having started.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "c:Start", "o:Start", "p:Update", "c:Update", "o:Update"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButWaitsForEnableToStart) {
    world.BeginBuild();
    auto& go = world.CreateGameObject("a");
    auto& r = Add(go, "a", false);
    world.EndBuild();
    Frames(2);
    // Being disabled holds back OnEnable, Start and Update, but not Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(Lifecycle, ObjectThatDeactivatesItselfInAwakeGetsNoOnEnable) {
    world.BeginBuild();
    auto& go = world.CreateGameObject("a");
    // The flag can be set after the component is added because Awake waits for EndBuild.
    Add(go, "a").deactivateInAwake = true;
    world.EndBuild();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
    EXPECT_FALSE(go.activeInHierarchy());
}

TEST_F(Lifecycle, InactiveParentHoldsChildrenUntilActivated) {
    world.BeginBuild();
    auto& parent = world.CreateGameObject("p");
    auto& child = world.CreateGameObject("c");
    child.transform().SetParent(&parent.transform());
    Add(child, "c");
    // The parent is inactive before the batch ends, so the child's Awake is held back until the
    // activation below and then runs inside SetActive.
    parent.SetActive(false);
    world.EndBuild();
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(log.back(), "c:OnDisable");
    // The child's own flag stays on; only the parent makes it inactive in the hierarchy.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull) {
    auto& go = world.CreateGameObject("a");
    auto& r = Add(go, "a");
    Ref<Recorder> ref(&r);
    Ref<GameObject> goRef(&go);
    Frames(1);
    // Start and the first Update are cleared away so that the log shows only what follows the
    // Destroy call.
    log.clear();
    engine::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_EQ(world.FindObject("a"), nullptr);  // but lookups skip it
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));  // no Update after Destroy
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
}

TEST_F(Lifecycle, OnDestroyOnlyForComponentsThatHadAwake) {
    world.BeginBuild();
    auto& go = world.CreateGameObject("a");
    Add(go, "a");
    // Deactivated before EndBuild, the component never gets Awake, so there is nothing for
    // OnDestroy to undo.
    go.SetActive(false);
    world.EndBuild();
    engine::Destroy(go);
    Frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& go = world.CreateGameObject("a");
    auto& r = Add(go, "a");
    Ref<Recorder> ref(&r);
    engine::Destroy(r);
    // The lookup skips the component as soon as it is marked, although it stays alive until the
    // end of the frame.
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.FindObject("a"), &go);
}

// ---- Static instances --------------------------------------------------------------

class Singleton : public engine::Component {
public:
    // The static outlives every world, so a test that ends without clearing it leaves a reference
    // that must read as null, not a dangling pointer.
    static inline Ref<Singleton> instance;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        // Only the current holder clears the slot; otherwise an older copy going away would wipe
        // out a newer one.
        if (instance == this) instance = nullptr;
    }
};

TEST_F(Lifecycle, InstanceOfAnUnloadedSceneReadsAsGone) {
    engine::SceneSource source;
    source.count = [] { return 2; };
    source.name = [](int i) { return "s" + std::to_string(i); };
    source.build = [](int i, engine::World& w, engine::Scene& s) {
        // Only scene 0 has a holder, so after the switch to scene 1 nothing can fill the slot
        // again.
        if (i == 0) w.CreateGameObject("holder", &s).AddComponent<Singleton>();
        return true;
    };
    world.SetSceneSource(source);
    world.LoadScene(0);
    // The load is carried out during a frame, so the instance is read only after one has run.
    Frames(1);
    ASSERT_TRUE(Singleton::instance);
    Ref<Singleton> kept = Singleton::instance;
    // A second reference that the component itself never clears.
    world.LoadScene(1);
    Frames(1);
    EXPECT_FALSE(Singleton::instance);
    // The component's OnDestroy clears only the static slot; this copy reads as null because its
    // target is gone.
    EXPECT_FALSE(kept);
}

}  // namespace

namespace {

// Destroys another object at once from inside its own OnDestroy, while the world is still working
// through its queue.
class DestroysOther : public engine::Component {
public:
    engine::GameObject* victim = nullptr;
    void OnDestroy() override {
        if (victim) engine::World::Current().DestroyImmediate(*victim);
    }
};

TEST_F(Lifecycle, QueuedObjectsFreedEarlierInTheSameFrameAreSkipped) {
    // A child queued for destruction, then its parent destroyed at once.
    auto& parent = world.CreateGameObject("parent");
    auto& child = world.CreateGameObject("child");
    child.transform().SetParent(&parent.transform());
    Add(child, "child");
    // The child is now in the queue, and destroying its parent frees it right away. The next frame
    // meets an entry whose object no longer exists and must pass over it.
    engine::Destroy(child);
    world.DestroyImmediate(parent);
    // An object whose OnDestroy destroys another queued object at once.
    auto& a = world.CreateGameObject("a");
    auto& b = world.CreateGameObject("b");
    a.AddComponent<DestroysOther>().victim = &b;
    // The order matters: a is handled first, and its OnDestroy frees b while the entry for b is
    // still waiting.
    engine::Destroy(a);
    engine::Destroy(b);
    Frames(2);
    EXPECT_EQ(world.FindObject("a"), nullptr);
    EXPECT_EQ(world.FindObject("b"), nullptr);
    // Neither a nor b carries a Recorder, so the last entry is still the one from the child.
    EXPECT_EQ(log.back(), "child:OnDestroy");
}

}  // namespace

#include <sstream>

#include "engine/core/Instance.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Fields.h"

namespace lifecycle_test {

// One registered type per policy, each declaring its slot in Describe as game code does.
#define SINGLE_TYPE(Name, Policy)                                                \
    class Name : public engine::Component {                                      \
        NIVALOR_COMPONENT(Name, engine::Component)                               \
    public:                                                                      \
        static inline engine::Ref<Name> instance;                                \
        bool awake = false, sawItselfAsInstance = false;                         \
        static void Describe(engine::TypeDescriber<Name>& f) {                   \
            f.instance(&Name::instance, engine::InstancePolicy::Policy);         \
        }                                                                        \
        void Awake() override {                                                  \
            awake = true;                                                        \
            sawItselfAsInstance = instance.get() == this;                        \
        }                                                                        \
    };
// The generated Awake notes whether the slot already points to the component, which shows if the
// claim came before it. A refused copy keeps awake false.
SINGLE_TYPE(LatestSingle, LatestWins)
SINGLE_TYPE(FirstSingle, KeepFirst)
SINGLE_TYPE(NewerSingle, NewerDestroysOlder)
#undef SINGLE_TYPE

// Not registered itself: it carries its base's slot.
class DerivedLatest : public LatestSingle {};

}  // namespace lifecycle_test

NIVALOR_REGISTER_COMPONENT(lifecycle_test::LatestSingle)
NIVALOR_REGISTER_COMPONENT(lifecycle_test::FirstSingle)
NIVALOR_REGISTER_COMPONENT(lifecycle_test::NewerSingle)

namespace {

using lifecycle_test::FirstSingle;
using lifecycle_test::LatestSingle;
using lifecycle_test::NewerSingle;

// Creates two copies under each policy and compares who holds the slot and whose object survives.
// With LatestWins the second takes the slot and both stay; with KeepFirst the second goes; with
// NewerDestroysOlder the first goes.
TEST_F(Lifecycle, InstancePoliciesDecideWhatANewerCopyDoes) {
    auto& firstLatest = world.CreateGameObject("a").AddComponent<LatestSingle>();
    auto& secondLatest = world.CreateGameObject("b").AddComponent<LatestSingle>();
    EXPECT_EQ(LatestSingle::instance.get(), &secondLatest);
    EXPECT_TRUE(firstLatest.sawItselfAsInstance && secondLatest.sawItselfAsInstance);  // claimed before Awake
    auto& firstKept = world.CreateGameObject("c").AddComponent<FirstSingle>();
    auto& secondKept = world.CreateGameObject("d").AddComponent<FirstSingle>();
    EXPECT_TRUE(firstKept.awake);
    EXPECT_FALSE(secondKept.awake);  // refused: no Awake, its object goes
    auto& older = world.CreateGameObject("e").AddComponent<NewerSingle>();
    auto& newer = world.CreateGameObject("f").AddComponent<NewerSingle>();
    // The refused copy could still be read above; after this frame the objects d and e are gone.
    Frames(1);
    EXPECT_EQ(world.FindObject("a"), &firstLatest.gameObject());  // older copies stay
    EXPECT_EQ(FirstSingle::instance.get(), &firstKept);
    EXPECT_EQ(world.FindObject("d"), nullptr);
    EXPECT_EQ(NewerSingle::instance.get(), &newer);
    EXPECT_EQ(world.FindObject("e"), nullptr);
    (void)older;
    // Destroying the instance clears the slot; destroying another copy does not.
    engine::Destroy(firstLatest.gameObject());
    Frames(1);
    // The object destroyed here had already lost the slot to the second copy, so its end must
    // leave the slot alone.
    EXPECT_EQ(LatestSingle::instance.get(), &secondLatest);
    engine::Destroy(secondLatest.gameObject());
    Frames(1);
    EXPECT_FALSE(LatestSingle::instance);

    // An unregistered subclass takes its base's slot.
    auto& derived = world.CreateGameObject("g").AddComponent<lifecycle_test::DerivedLatest>();
    // The slot is typed for the base, and the derived component fills it like any LatestSingle.
    EXPECT_EQ(LatestSingle::instance.get(), &derived);
    engine::Destroy(derived.gameObject());
    Frames(1);
    EXPECT_FALSE(LatestSingle::instance);
}

TEST_F(Lifecycle, DescribeTypesPrintsTheInstancePolicy) {
    std::ostringstream out;
    engine::DescribeTypes(out);
    // The text searched for runs across a line break, so the policy has to stand directly under
    // the heading of its own type.
    EXPECT_NE(out.str().find("FirstSingle : Component\n  instance: KeepFirst\n"), std::string::npos);
    EXPECT_NE(out.str().find("NewerSingle : Component\n  instance: NewerDestroysOlder\n"), std::string::npos);
}

}  // namespace
