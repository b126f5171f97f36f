// Use actions and puzzle triggers: the item rule and its try message, the rewarded completion's
// lent item, the chase refusal, the push ramp and its dead stop, the once-only triggers, the
// padlock gone after it broke, the boards and the free-space box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Actors/Noise.h"
#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Flow/GamePlayController.h"
#include "Flow/MessagesManager.h"
#include "World/EventTriggerPuzleBehaviour.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "World/PuzlesManager.h"
#include "World/PushItemBehaviour.h"
#include "World/TestBoxCast.h"
#include "World/TriggerPressButtonAction.h"
#include "World/TriggerPuzleAction.h"
#include "World/TriggerVanPadlock.h"
#include "World/UseAnimationAction.h"
#include "World/UsePuzleAction.h"
#include "World/UsePuzleActionWeapon.h"
#include "World/UsePuzleItemAction.h"
#include "World/WindowTableBehaviour.h"
#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/trace/Trace.h"
#include "support/WorldFixture.h"

using game::PuzleItemName;
using game::PuzleName;

namespace {

// Does nothing itself: it is the component handed to Noise::SetListener in the padlock test, while
// the callback passed beside it keeps the record.
class Ears : public engine::Component {};

// Stands in for the level controller: writes down what it hears.
class LevelLog : public game::GamePlayController {
public:
    // Points at the fixture's vector. It is used without a null check, so SetUp sets it before any
    // report can arrive.
    std::vector<std::string>* heard = nullptr;
    // Replaces the base Awake with nothing; the fixture assigns GamePlayController::instance
    // itself.
    void Awake() override {}
    // A report with completedNow false gets ":replay" added, so a test that expects the bare
    // "use:NAME" also checks that the completion counted as new.
    void OnUsePuzleItem(PuzleName puzle, bool completedNow) override {
        heard->push_back("use:" + std::string(engine::EnumName(puzle)) + (completedNow ? "" : ":replay"));
    }
    void OnMakePuzleAction(PuzleName puzle, bool completedNow) override {
        heard->push_back("action:" + std::string(engine::EnumName(puzle)) + (completedNow ? "" : ":replay"));
    }
    // Logs the item's name, not a puzzle's, so a lent item shows up as its own entry ahead of the
    // "use:" entry.
    void OnTakePuzleItem(game::PuzleItemBehaviour& item) override {
        heard->push_back("take:" + std::string(engine::EnumName(item.itemName)));
    }
    // The animation name is what tells the two directions apart: the window test names them "in"
    // and "out".
    void OnDoAnimationAction(game::UseAnimationAction&, const game::AnimationActionData& data) override {
        heard->push_back("animate:" + data.actionAnimation);
    }
    void OnStartAnimationAction(game::UseAnimationAction&) override { heard->push_back("start"); }
    void OnEndAnimationAction(game::UseAnimationAction&) override { heard->push_back("end"); }
};

// A small world holding only the level log, messages, item catalogue and player. A test adds
// whatever else it needs; the puzzle record, for instance, exists only in the padlock test.
class UseActions : public testsupport::WorldTest {
protected:
    std::vector<std::string> heard;
    game::PlayerController* player = nullptr;
    game::InteractableItemsManager* catalogue = nullptr;

    void SetUp() override {
        auto& level = world.CreateGameObject("Level").AddComponent<LevelLog>();
        level.heard = &heard;
        // The instance is static while gtest builds a new fixture for each test, so it has to be
        // pointed at this test's level every time. The same goes for the player below.
        game::GamePlayController::instance = &level;
        world.CreateGameObject("Messages").AddComponent<game::MessagesManager>();
        catalogue = &world.CreateGameObject("Catalogue").AddComponent<game::InteractableItemsManager>();
        player = &world.CreateGameObject("Player").AddComponent<game::PlayerController>();
        game::PlayerController::instance = player;
    }
    // A box collider at `at`, built the way scene loading builds it.
    engine::GameObject& Solid(const char* name, engine::Vec3 at, bool trigger = false) {
        auto& go = world.CreateGameObject(name);
        go.transform().localPosition = at;
        // The trigger flag is set between BeginBuild and EndBuild, so the collider is fully
        // described when the build closes.
        world.BeginBuild();
        go.AddComponent<engine::BoxCollider>().SetTrigger(trigger);
        world.EndBuild();
        return go;
    }
    // Whether this build has a physics scene behind the colliders (casts and bodies).
    bool HasPhysicsScene() { return world.Service<engine::PhysicsWorld>().colliderCount() > 0; }
    // Creates the item and lists it in the catalogue by hand. The result may be ignored: in the
    // rewarded crate test the item only has to exist and be listed to be lent.
    game::PuzleItemBehaviour& Item(PuzleItemName name) {
        auto& item = world.CreateGameObject(std::string(engine::EnumName(name))).AddComponent<game::PuzleItemBehaviour>();
        item.itemName = name;
        catalogue->puzleItemInstances.push_back(&item);
        return item;
    }
    // Sets the item and the carrying flag together so they cannot disagree; null means an empty
    // hand.
    void Hold(game::PuzleItemBehaviour* item) {
        player->currentItem = item;
        player->carryingItem = item != nullptr;
    }
    // Each message becomes "term/seconds" with the number cut to four characters: 10 prints as
    // "10.000000" and gives "10.0", 8 gives "8.00". The trace keeps growing, so tests that loop
    // over cases clear it at the start of each round.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& l : world.Service<engine::Trace>().lines())
            if (l["ev"] == "message")
                out.push_back(l["term"].get<std::string>() + "/" + std::to_string(l["seconds"].get<double>()).substr(0, 4));
        return out;
    }
    // A new spot on each call, so one case's used-up state cannot leak into the next. It waits for
    // LLAVE_PAYASO and has a collider for the tests that watch it being switched off.
    game::UsePuzleItemAction& Padlock(PuzleName puzle, const std::string& message = "message_need_key") {
        auto& go = world.CreateGameObject("Padlock");
        go.AddComponent<engine::BoxCollider>();
        auto& spot = go.AddComponent<game::UsePuzleItemAction>();
        spot.useItemName = PuzleItemName::LLAVE_PAYASO;
        spot.actionName = puzle;
        spot.tryInteractionMessage = message;
        return spot;
    }
};

TEST_F(UseActions, TheRightItemReportsAndAnyOtherHandShowsTheTryMessage) {
    // `heard` and `messages` are the complete expected logs, so an extra report fails as surely as
    // a missing one. `available` is whether the spot can still be used afterwards.
    struct Case {
        const char* what;
        bool holdKey, holdOther;
        PuzleName puzle;
        std::string message;
        std::vector<std::string> heard, messages;
        bool available;
    };
    // The right item uses up the spot even when the puzzle is NONE; only the report is left out. A
    // wrong item and an empty hand are treated alike: the spot stays open and the message shows
    // for 10 seconds, or nothing is traced when the message is empty.
    const std::vector<Case> cases = {
        {"right item", true, false, PuzleName::ROMPER_CERRADURA_FURGO, "m", {"use:ROMPER_CERRADURA_FURGO"}, {}, false},
        {"right item, no puzzle", true, false, PuzleName::NONE, "m", {}, {}, false},
        {"wrong item", false, true, PuzleName::ROMPER_CERRADURA_FURGO, "message_need_key", {}, {"message_need_key/10.0"}, true},
        {"empty hand", false, false, PuzleName::ROMPER_CERRADURA_FURGO, "message_need_key", {}, {"message_need_key/10.0"}, true},
        {"empty hand, no message", false, false, PuzleName::ROMPER_CERRADURA_FURGO, "", {}, {}, true},
    };
    auto& key = Item(PuzleItemName::LLAVE_PAYASO);
    auto& other = Item(PuzleItemName::PALA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        world.Service<engine::Trace>().ClearLines();
        auto& spot = Padlock(c.puzle, c.message);
        // With this on, the collider goes off together with the spot, which is why one expected
        // value serves both checks at the end of the loop.
        spot.disableColliderOnUsed = true;
        Hold(c.holdKey ? &key : c.holdOther ? &other : nullptr);
        spot.Interact();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(spot.interactionAvailable, c.available);
        EXPECT_EQ(spot.gameObject().GetComponent<engine::BoxCollider>()->enabled(), c.available);
    }
}

TEST_F(UseActions, RewardedCompletionLendsTheItemAndGivesTheHandBack) {
    auto& key = Item(PuzleItemName::LLAVE_PAYASO);
    auto& shovel = Item(PuzleItemName::PALA);
    struct Case {
        const char* what;
        game::PuzleItemBehaviour* held;
        std::vector<std::string> heard;
    };
    // "take:" is expected only when the key is not in the hand already, and it comes before
    // "use:", since the item has to be held when the spot is used.
    const std::vector<Case> cases = {
        {"holding another item", &shovel, {"take:LLAVE_PAYASO", "use:ROMPER_CERRADURA_FURGO"}},
        {"empty hand", nullptr, {"take:LLAVE_PAYASO", "use:ROMPER_CERRADURA_FURGO"}},
        {"holding the item already", &key, {"use:ROMPER_CERRADURA_FURGO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        auto& spot = Padlock(PuzleName::ROMPER_CERRADURA_FURGO);
        // Set in all three cases, so what differs between them is only what the player holds.
        spot.canCompleteWithRV = true;
        Hold(c.held);
        spot.CompleteInteract();
        EXPECT_EQ(heard, c.heard);
        // The hand ends as it began: the shovel, nothing, or the key. The lent key must not stay
        // with the player.
        EXPECT_EQ(player->currentItem.get(), c.held);
        EXPECT_EQ(player->carryingItem, c.held != nullptr);
        EXPECT_FALSE(spot.interactionAvailable);
        // The reward counts as used only if an item had to be lent. With the key already in hand
        // the completion is an ordinary use, and the flag stays false.
        EXPECT_EQ(spot.usedRVToComplete, c.held != &key);
        if (c.held != &key) {
            EXPECT_FALSE(spot.canCompleteWithRV);
        }
    }
}

TEST_F(UseActions, ActionSpotRefusesWhileChasedOnlyWhenItSaysSo) {
    struct Case {
        const char* what;
        bool whileRodNear, chased, multiple;
        std::vector<std::string> heard, messages;
        bool available;
    };
    // The first two rows differ only in the chase, which shows that the refusal needs both a chase
    // and a spot that forbids it. A refusal leaves the spot open for a later try. The last row
    // reports and still stays available, because it allows many uses.
    const std::vector<Case> cases = {
        {"refused while chased", false, true, false, {}, {"message_rodnear/8.00"}, true},
        {"not chased", false, false, false, {"action:LEER_MAPA"}, {}, false},
        {"allowed while chased", true, true, false, {"action:LEER_MAPA"}, {}, false},
        {"many times", true, false, true, {"action:LEER_MAPA"}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        world.Service<engine::Trace>().ClearLines();
        auto& spot = world.CreateGameObject("Crank").AddComponent<game::UsePuzleAction>();
        spot.actionName = PuzleName::LEER_MAPA;
        spot.canInteractWhileRodIsNear = c.whileRodNear;
        spot.canInteractMultipleTimes = c.multiple;
        // The player is shared by all rounds, so the chase flag is written each time, also when it
        // is false.
        player->knowFollowedByEnemie = c.chased;
        spot.Interact();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(spot.interactionAvailable, c.available);
    }
}

// The weapon needs no item in hand: a single Interact reports the action, closes the spot and
// deactivates the whole object.
TEST_F(UseActions, PickedWeaponMakesItsActionAndIsGone) {
    auto& weapon = world.CreateGameObject("Rifle").AddComponent<game::UsePuzleActionWeapon>();
    weapon.actionName = PuzleName::LEER_MAPA;
    weapon.Interact();
    EXPECT_EQ(heard, (std::vector<std::string>{"action:LEER_MAPA"}));
    EXPECT_FALSE(weapon.interactionAvailable);
    EXPECT_FALSE(weapon.gameObject().activeSelf());
}

TEST_F(UseActions, PushRampsFromForceToOneAndAHalfForceOverFiveSeconds) {
    auto& crate = world.CreateGameObject("Crate").AddComponent<game::PushItemBehaviour>();
    crate.force = 2.f;
    // The expected values follow force * (1 + 0.5 * t / 5) with t held between 0 and 5. For force
    // 2, 2.5 seconds gives 2 * 1.25 = 2.5 and 5 seconds gives 3; -1 stays at 2 and 60 stays at 3.
    const std::vector<std::pair<float, float>> ramp = {{-1.f, 2.f}, {0.f, 2.f}, {2.5f, 2.5f}, {5.f, 3.f}, {60.f, 3.f}};
    for (auto [t, expected] : ramp) EXPECT_FLOAT_EQ(crate.PushForce(t), expected) << t;
}

TEST_F(UseActions, RewardedCrateIsUsedWithoutAPush) {
    // Nobody holds this item, so the completion has to lend it, and "take:PALANCA" comes first in
    // the log.
    Item(PuzleItemName::PALANCA);
    auto& crate = world.CreateGameObject("Crate").AddComponent<game::PushItemBehaviour>();
    crate.useItemName = PuzleItemName::PALANCA;
    crate.actionName = PuzleName::LEER_MAPA;
    crate.CompleteInteract();
    EXPECT_EQ(heard, (std::vector<std::string>{"take:PALANCA", "use:LEER_MAPA"}));
    // Completing by reward goes straight to the use report; the pushing routine must not be left
    // running behind it.
    EXPECT_FALSE(crate.IsRoutineRunning(game::PushItemBehaviour::kPushingRoutine));
}

TEST_F(UseActions, PushMovesTheCrateWhileLookedAtAndACancelStopsItDead) {
    auto& go = world.CreateGameObject("Crate");
    world.BeginBuild();
    auto& body = go.AddComponent<engine::Rigidbody>();
    // Without gravity the push is the only source of speed, so the checks for zero velocity are
    // not upset by a falling crate.
    body.useGravity = false;
    go.AddComponent<engine::BoxCollider>();
    auto& crate = go.AddComponent<game::PushItemBehaviour>();
    world.EndBuild();
    // The check counts colliders, so it has to come after the crate has one; in an empty world it
    // would be false even with a physics scene.
    if (!HasPhysicsScene()) GTEST_SKIP() << "no physics scene in this build";
    crate.force = 0.1f;
    auto& ray = world.CreateGameObject("Ray").AddComponent<game::PlayerInteraction>();
    ray.canInteract = false;
    game::PlayerInteraction::instance = &ray;
    // The crate is made the looked-at item by hand. The push goes on only while this is so, which
    // the second half of the test uses to end it.
    ray.currentInteractionItem = &crate;
    ray.lastHitPosition = go.transform().position();
    crate.Interact();
    Frames(3);
    EXPECT_TRUE(crate.IsRoutineRunning(game::PushItemBehaviour::kPushingRoutine));
    EXPECT_GT(body.velocity().z, 0.f);  // along the player's forward
    // The routine is gone as soon as this call returns; the velocity is read one frame later and
    // must be zero, not merely falling.
    crate.InteractActionCancelled();
    EXPECT_FALSE(crate.IsRoutineRunning(game::PushItemBehaviour::kPushingRoutine));
    Frames(1);
    EXPECT_NEAR(body.velocity().magnitude(), 0.f, 1e-4f);

    // Looking away ends the push the same way.
    crate.Interact();
    Frames(2);
    // No cancel is called here. The running push has to notice by itself that the crate is no
    // longer looked at, so it is given frames to do so.
    ray.currentInteractionItem = nullptr;
    Frames(2);
    EXPECT_FALSE(crate.IsRoutineRunning(game::PushItemBehaviour::kPushingRoutine));
    EXPECT_NEAR(body.velocity().magnitude(), 0.f, 1e-4f);
}

TEST_F(UseActions, TriggersReportOnceForWhatTheyWaitFor) {
    auto& button = world.CreateGameObject("Button");
    auto& buttonCollider = button.AddComponent<engine::BoxCollider>();
    buttonCollider.SetTrigger(true);
    auto& press = button.AddComponent<game::TriggerPressButtonAction>();
    press.triggerPuzleName = PuzleName::LEER_MAPA;

    // Returns the collider, because the trigger handlers take the other collider and look up its
    // object's tag or marker from there.
    auto Thing = [&](const char* name, const char* tag) -> engine::Collider& {
        auto& go = world.CreateGameObject(name);
        go.tag = tag;
        return go.AddComponent<engine::SphereCollider>();
    };
    // Something with the wrong tag must not use up the button: nothing is reported and the
    // collider stays on for the stone that follows.
    press.OnTriggerEnter(Thing("Leaf", "Untagged"));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(buttonCollider.enabled());
    auto& first = Thing("Stone1", "Piedra");
    auto& second = Thing("Stone2", "Piedra");
    // The first stone fires the button. The three calls after it, a stay, a second stone and a
    // ball, must add nothing to the log.
    press.OnTriggerEnter(first);
    press.OnTriggerStay(first);
    press.OnTriggerEnter(second);
    press.OnTriggerStay(Thing("Ball", "BolaTenis"));
    EXPECT_EQ(heard, (std::vector<std::string>{"action:LEER_MAPA"}));
    EXPECT_FALSE(buttonCollider.enabled());

    heard.clear();
    auto& zone = world.CreateGameObject("Zone");
    zone.AddComponent<engine::BoxCollider>().SetTrigger(true);
    auto& trigger = zone.AddComponent<game::TriggerPuzleAction>();
    trigger.triggerPuzleName = PuzleName::ROMPER_CERRADURA_FURGO;
    // Has a marker, but for another puzzle. The zone compares the marker's puzzle with its own, so
    // having one is not enough. The tags play no part here, as all three objects are untagged.
    auto& stranger = Thing("Stranger", "Untagged");
    stranger.gameObject().AddComponent<game::EventTriggerPuzleBehaviour>().puzle = PuzleName::LEER_MAPA;
    auto& marked = Thing("Marked", "Untagged");
    marked.gameObject().AddComponent<game::EventTriggerPuzleBehaviour>().puzle = PuzleName::ROMPER_CERRADURA_FURGO;
    trigger.OnTriggerEnter(Thing("Plain", "Untagged"));
    trigger.OnTriggerEnter(stranger);
    EXPECT_TRUE(heard.empty());
    trigger.OnTriggerEnter(marked);
    // A second entry by the right object is ignored, as the zone reports once.
    trigger.OnTriggerEnter(marked);
    EXPECT_EQ(heard, (std::vector<std::string>{"action:ROMPER_CERRADURA_FURGO"}));
}

TEST_F(UseActions, BrokenPadlockReportsMakesNoiseAndIsGoneOnTheNextLoad) {
    auto& puzles = world.CreateGameObject("Puzles").AddComponent<game::PuzlesManager>();
    game::PuzlesManager::instance = &puzles;
    // The record starts out not completed, which is what keeps the padlock visible after the first
    // frame.
    puzles.puzles.push_back({});
    puzles.puzles.back().puzleName = PuzleName::ROMPER_CERRADURA_FURGO;

    std::vector<float> noises;
    auto& listener = world.CreateGameObject("Ears").AddComponent<Ears>();
    // Keeps only the radius of each noise, so the size of the list also tells how many were made.
    game::Noise::SetListener(listener, [&](engine::Vec3, float radius, const std::string&) { noises.push_back(radius); });

    auto& go = world.CreateGameObject("VanPadlock");
    auto& collider = go.AddComponent<engine::BoxCollider>();
    collider.SetTrigger(true);
    auto& padlock = go.AddComponent<game::TriggerVanPadlock>();
    padlock.triggerPuzleName = PuzleName::ROMPER_CERRADURA_FURGO;
    Frames(1);
    EXPECT_TRUE(go.activeSelf());  // still closed
    padlock.Break();
    // The second call must do nothing: one report and one noise of radius 10 are expected in
    // total.
    padlock.Break();
    // LevelLog only writes the report down and never passes it to the puzzle record, so the test
    // marks the puzzle completed itself further down.
    EXPECT_EQ(heard, (std::vector<std::string>{"action:ROMPER_CERRADURA_FURGO"}));
    EXPECT_EQ(noises, (std::vector<float>{10.f}));
    EXPECT_FALSE(collider.enabled());
    EXPECT_FALSE(go.activeSelf());

    // The level again, with the puzzle solved: the padlock does not show.
    puzles.puzles.back().completed = true;
    auto& again = world.CreateGameObject("VanPadlock");
    // The puzzle name is assigned before the next frame runs; on that frame the padlock finds its
    // record completed and hides its object.
    again.AddComponent<game::TriggerVanPadlock>().triggerPuzleName = PuzleName::ROMPER_CERRADURA_FURGO;
    Frames(1);
    EXPECT_FALSE(again.activeSelf());
}

TEST_F(UseActions, BoardsFallNailByNailAndTheWindowOpensWithBothDown) {
    // The body starts kinematic, so the board hangs still, and its fall can be seen as the flag
    // being cleared.
    auto Board = [&](const char* name, int nails) -> game::WindowTableBehaviour& {
        auto& go = world.CreateGameObject(name);
        go.AddComponent<engine::BoxCollider>();
        go.AddComponent<engine::Rigidbody>().isKinematic = true;
        auto& board = go.AddComponent<game::WindowTableBehaviour>();
        board.puzleName = PuzleName::LEER_MAPA;
        for (int i = 0; i < nails; ++i) board.clavos.push_back(&world.CreateGameObject("Nail").transform());
        return board;
    };
    auto& upper = Board("Upper", 2);
    auto& lower = Board("Lower", 1);
    // Each board has to know the other, since either may be the last to come down and must then
    // see that its partner is already gone.
    upper.otherTable = &lower;
    lower.otherTable = &upper;
    // Kept because a removed nail leaves the list: after the first removal clavos[0] is the second
    // nail.
    engine::Transform* firstNail = upper.clavos[0].get();
    upper.RemoveClavo(firstNail);
    // Pulling the same nail again must not count towards the total, or the board would fall with
    // one nail still in.
    upper.RemoveClavo(firstNail);  // already out
    EXPECT_FALSE(upper.removed);
    upper.RemoveClavo(upper.clavos[0].get());
    EXPECT_TRUE(upper.removed);
    EXPECT_FALSE(upper.interactionAvailable);
    EXPECT_FALSE(upper.gameObject().GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(heard.empty());  // the other board is still up
    // The lower board has a single nail, so this call brings it down. With both boards removed the
    // action is reported, once and not once per board.
    lower.RemoveClavo(lower.clavos[0].get());
    upper.RemoveClavo(firstNail);  // ignored once removed
    EXPECT_EQ(heard, (std::vector<std::string>{"action:LEER_MAPA"}));
    int nailSounds = 0;
    for (const auto& l : world.Service<engine::Trace>().lines())
        if (l["ev"] == "sound" && l["group"] == "remove_nail") ++nailSounds;
    // Two nails from the upper board and one from the lower. The two repeated pulls of the first
    // nail make no sound.
    EXPECT_EQ(nailSounds, 3);
}

TEST_F(UseActions, BoxTestIsFreeOnlyWithNothingOfItsLayersInTheCast) {
    auto& item = Solid("Rifle", {});  // its own collider never counts
    auto& box = item.AddComponent<game::TestBoxCast>();
    // These are half extents. The cast starts at the item and runs 2 along +z, so its front face
    // reaches z = 2.25.
    box.customSize = {0.25f, 0.25f, 0.25f};
    box.m_MaxDistance = 2.f;
    if (!HasPhysicsScene()) GTEST_SKIP() << "no physics scene in this build";
    EXPECT_TRUE(box.CanRelease());

    // None of these three blocks the way: the first is in the path but is a trigger, the second is
    // centred at z = 5, well past the reach, and the third is 3 to the side.
    Solid("Ghost", {0, 0, 1}, true);
    Solid("Far", {0, 0, 5});
    Solid("Beside", {3, 0, 1});
    EXPECT_TRUE(box.CanRelease());

    // A solid box centred at z = 1.5 lies inside the reach and blocks the release.
    Solid("Wall", {0, 0, 1.5f});
    EXPECT_FALSE(box.CanRelease());
    // The wall is still there; with an empty layer mask the cast has nothing to hit, so the answer
    // turns to free.
    box.layers = engine::LayerMask::Nothing();
    EXPECT_TRUE(box.CanRelease());
}

// Shown, the cast is drawn each physics step and gone the frame after it is hidden: its
// start box where the item is, its end box m_MaxDistance ahead, and the eight links.
TEST_F(UseActions, BoxTestDrawsItsCastOnlyWhileShown) {
    auto& item = world.CreateGameObject("Rifle");
    item.transform().setPosition({1, 0, 0});
    item.transform().setRotation(engine::Quat::Euler({0, 90, 0}));  // forward is +x
    auto& box = item.AddComponent<game::TestBoxCast>();
    box.customSize = {0.5f, 0.25f, 0.25f};
    box.m_MaxDistance = 2.f;
    auto& lines = world.Service<engine::DebugLines>();
    // Nothing may be drawn before showCast is set, so the cast is hidden by default.
    world.Step();
    EXPECT_TRUE(lines.lines().empty());

    box.showCast = true;
    world.Step();
    // Twelve edges for each of the two boxes and eight lines joining their corners, 32 in all.
    ASSERT_EQ(lines.lines().size(), 12u + 12u + 8u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& l : lines.lines()) {
        EXPECT_EQ(l.color, (engine::Color{0, 1, 1, 1}));
        for (const engine::Vec3& p : {l.from, l.to}) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    // The box's depth (z half extent 0.25) lies along x once turned.
    EXPECT_NEAR(minX, 1.f - 0.25f, 1e-4f);
    // The end box is centred at 1 + 2 = 3, so x runs from 0.75 to 3.25. If the turn were ignored,
    // the 0.5 half width would lie along x instead and the start would be at 0.5.
    EXPECT_NEAR(maxX, 3.f + 0.25f, 1e-4f);

    box.showCast = false;
    world.Step();
    EXPECT_TRUE(lines.lines().empty());
}

TEST_F(UseActions, AnimatedActionRunsTheNearerWayAndIsBusyMeanwhile) {
    auto Point = [&](const char* name, float x) {
        auto& go = world.CreateGameObject(name);
        go.transform().setPosition({x, 0, 0});
        return engine::Ref<engine::GameObject>(&go);
    };
    auto& action = world.CreateGameObject("Window").AddComponent<game::UseAnimationAction>();
    action.forwardAnimation.startPoint = Point("Outside", -2.f);
    action.forwardAnimation.actionAnimation = "in";
    action.reverseAnimation.startPoint = Point("Inside", 2.f);
    action.reverseAnimation.actionAnimation = "out";
    action.Initialize();
    // No parent was given, so Initialize falls back to the start point.
    EXPECT_EQ(action.forwardAnimation.parent.get(), action.forwardAnimation.startPoint.get());

    // The start points are at -2 and 2. From -1 the distances are 1 and 3, so the forward way
    // runs; from 1 it is the reverse. At 0 both are 2 and the reverse way wins, so forward has to
    // be strictly nearer.
    const std::vector<std::pair<float, std::string>> cases = {{-1.f, "animate:in"}, {1.f, "animate:out"}, {0.f, "animate:out"}};
    for (const auto& [x, expected] : cases) {
        heard.clear();
        player->transform().setPosition({x, 0, 0});
        // LevelLog only notes the request and plays nothing, so the action does not become busy
        // and can be used again in the next round. The start and end calls are made by hand below.
        action.Interact();
        EXPECT_EQ(heard, (std::vector<std::string>{expected})) << x;
    }
    heard.clear();
    player->onLadder = true;
    // Starting makes the action unavailable until the matching end call, and also takes the player
    // off the ladder.
    action.OnStartAnimation();
    EXPECT_FALSE(action.interactionAvailable);
    EXPECT_FALSE(player->onLadder);
    action.OnEndAnimation();
    EXPECT_TRUE(action.interactionAvailable);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"}));
}

}  // namespace
