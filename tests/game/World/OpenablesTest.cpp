// Openables and doors: the six-state machine by input, the key rule, noise by who acts,
// the cut of each kind at set-up and during movements, double doors and one-way doors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/Noise.h"
#include "Actors/PlayerController.h"
#include "World/DoubleDoor.h"
#include "World/Door.h"
#include "World/OneDirectionDoor.h"
#include "World/PuzleItemBehaviour.h"
#include "World/SlideDoor.h"
#include "World/VerticalDoor.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldFixture.h"

using game::ContainerState;
using S = game::ContainerState;

namespace {

// Records the radius of each noise it hears, so the list's length counts noises and its values
// tell how far they carry. It registers as listener in Awake, before a test makes its first door.
class NoiseEar : public engine::Component {
public:
    std::vector<float> radii;
    void Awake() override {
        game::Noise::SetListener(*this, [this](engine::Vec3, float r, const std::string&) { radii.push_back(r); });
    }
};

class OpenablesTest : public testsupport::WorldTest {
protected:
    NoiseEar& ear = world.CreateGameObject("ear").AddComponent<NoiseEar>();

    // Builds an openable on an inactive object, so its fields are set before it starts up and
    // reads them. Pass init as false to set further fields first, and then activate the object
    // yourself. The key is MAP, which is what Player(true) carries.
    template <class T>
    T& Make(const std::string& name, ContainerState start, bool init = true) {
        auto& go = world.CreateGameObject(name);
        go.SetActive(false);
        go.AddComponent<engine::BoxCollider>();
        auto& c = go.AddComponent<T>();
        c.startingState = start;
        c.openSoundClip = "door_open";
        c.tryOpenSoundClip = "door_locked";
        c.containerKey = game::PuzleItemName::MAP;
        if (init) go.SetActive(true);
        return c;
    }
    // The doors made here name no cut of their own, so their cut goes by the object's name. Tests
    // that read cuts therefore need unique names.
    bool CutOn(const std::string& name) { return world.Service<engine::NavSystem>().IsCutOn(name); }
    // Counts over the whole history of the world, so the number grows through a test and is not
    // reset between doors.
    int Played(const std::string& group) {
        int n = 0;
        for (const auto& s : world.Service<engine::AudioService>().history()) n += s.group == group;
        return n;
    }
    // The default of 0.6 s is long enough for the movements in these tests to end; a tap before
    // that is ignored.
    void Finish(double seconds = 0.6) { world.Advance(seconds); }
    // The player carries something in both cases, so the test with the wrong item covers a
    // mismatched key and not empty hands. The item is attached by setting the fields directly,
    // without going through a pick-up.
    game::PlayerController& Player(bool holdingKey) {
        auto& go = world.CreateGameObject("player");
        auto& player = go.AddComponent<game::PlayerController>();
        auto& item = world.CreateGameObject("item").AddComponent<game::PuzleItemBehaviour>();
        item.itemName = holdingKey ? game::PuzleItemName::MAP : game::PuzleItemName::TIRACHINAS;
        player.currentItem = &item;
        player.carryingItem = true;
        return player;
    }
};

// Every state against a tap by the player and by the antagonist.
TEST_F(OpenablesTest, EachStateAnswersATapAsItsTableSays) {
    struct Case {
        ContainerState start;
        bool rod;
        ContainerState after;    // at once
        ContainerState settled;  // once the movement ends
        int noises;
    } cases[] = {
        {S::CLOSED, false, S::OPENING, S::OPENED, 1},   {S::CLOSED, true, S::OPENING, S::OPENED, 0},
        {S::OPENED, false, S::CLOSING, S::CLOSED, 1},   {S::OPENED, true, S::CLOSING, S::CLOSED, 0},
        {S::CLOSED_BLOCKED, false, S::CLOSED_BLOCKED, S::CLOSED_BLOCKED, 0},
        {S::CLOSED_WITH_KEY, true, S::CLOSED_WITH_KEY, S::CLOSED_WITH_KEY, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter goes up as the name is made, so the number in a failure message is one
        // higher than the one in the door's name: "door0" reports as 1.
        auto& door = Make<game::Door>("door" + std::to_string(n++), c.start);
        ear.radii.clear();
        c.rod ? door.RodInteraction() : door.Interact();
        EXPECT_EQ(door.state.current(), c.after) << n;
        door.Interact();  // a tap during the movement changes nothing
        EXPECT_EQ(door.state.current(), c.after) << n;
        Finish();
        EXPECT_EQ(door.state.current(), c.settled) << n;
        // Counted after both taps, so it also proves that the tap during the movement made no
        // noise.
        EXPECT_EQ(static_cast<int>(ear.radii.size()), c.noises) << n;
    }
}

TEST_F(OpenablesTest, TheKeyUnlocksWithoutOpeningAndIsReportedOnce) {
    auto& door = Make<game::Door>("locked", S::CLOSED_WITH_KEY);
    Player(false);
    door.Interact();
    EXPECT_EQ(door.state.current(), S::CLOSED_WITH_KEY);
    EXPECT_EQ(Played("door_locked"), 1);
    EXPECT_EQ(Played("unlock_padlock"), 0);

    // A second door is used because the sound counts run on through the test: the failed try has
    // already added one "door_locked".
    auto& other = Make<game::Door>("locked2", S::CLOSED_WITH_KEY);
    Player(true);
    other.canCompleteWithRV = true;
    // The first tap with the key only unlocks: the state becomes CLOSED, not OPENING. A second tap
    // is needed to open the door.
    other.Interact();
    EXPECT_EQ(other.state.current(), S::CLOSED);
    EXPECT_EQ(Played("unlock_padlock"), 1);
    EXPECT_FALSE(other.canCompleteWithRV);  // no paid unlocking of an unlocked door
    // Cleared so that the single noise of radius 2.5 below can come only from the opening.
    ear.radii.clear();
    other.Interact();
    EXPECT_EQ(other.state.current(), S::OPENING);
    ASSERT_EQ(ear.radii.size(), 1u);
    EXPECT_FLOAT_EQ(ear.radii[0], 2.5f);
}

// The three kinds differ in how they treat a locked start: a door and a vertical door begin with
// the cut on, a sliding door with it off. All three begin with it off when closed and on when
// blocked. Movements are checked only from CLOSED, the one start here that a tap can open.
TEST_F(OpenablesTest, CutsFollowTheKindsStartRulesAndTheMovements) {
    struct Case {
        int kind;  // 0 door, 1 slide, 2 vertical
        ContainerState start;
        bool cutOn;
    } cases[] = {
        {0, S::CLOSED, false},          {0, S::CLOSED_WITH_KEY, true}, {0, S::CLOSED_BLOCKED, true},
        {0, S::OPENED, true},           {1, S::CLOSED, false},         {1, S::CLOSED_WITH_KEY, false},
        {1, S::CLOSED_BLOCKED, true},   {2, S::CLOSED, false},         {2, S::CLOSED_WITH_KEY, true},
        {2, S::CLOSED_BLOCKED, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "openable" + std::to_string(n++);
        game::ContainerBehaviour* made = nullptr;
        if (c.kind == 0) made = &Make<game::Door>(name, c.start);
        if (c.kind == 1) made = &Make<game::SlideDoor>(name, c.start);
        if (c.kind == 2) made = &Make<game::VerticalDoor>(name, c.start);
        EXPECT_EQ(CutOn(name), c.cutOn) << name;
        if (c.start == S::CLOSED) {
            made->Interact();
            EXPECT_TRUE(CutOn(name)) << name;  // on as the opening starts
            // The opening has to end first, since a tap during it would be ignored and the cut
            // would stay on.
            Finish();
            made->Interact();
            EXPECT_FALSE(CutOn(name)) << name;  // off as the closing starts
        }
    }
}

TEST_F(OpenablesTest, ABlockedSlidingDoorStartsOpenAndALockedVerticalOneShakes) {
    auto& slide = Make<game::SlideDoor>("slide", S::CLOSED_BLOCKED, false);
    slide.openedPosition = 1.5f;
    slide.closedPosition = 0.f;
    slide.gameObject().SetActive(true);
    // Despite its state, a blocked sliding door stands at its opened position, and it slides along
    // z.
    EXPECT_FLOAT_EQ(slide.transform().localPosition.z, 1.5f);

    auto& gate = Make<game::VerticalDoor>("gate", S::CLOSED_WITH_KEY, false);
    gate.positionClosed = {0.f, 0.f, 0.f};
    gate.shakeVector = {0.1f, 0.f, 0.f};
    gate.gameObject().SetActive(true);
    gate.Interact();
    // Looks once in the middle of the shake, where the gate is off its place, and once at 0.6 s,
    // where it has to be back exactly. A small leftover would add up over repeated tries.
    world.Advance(0.1);
    EXPECT_NE(gate.transform().localPosition.x, 0.f);
    world.Advance(0.5);
    EXPECT_EQ(gate.transform().localPosition, (engine::Vec3{}));
    EXPECT_EQ(gate.state.current(), S::CLOSED_WITH_KEY);
}

TEST_F(OpenablesTest, ADoubleDoorMovesBothLeavesAndAlwaysMakesNoise) {
    auto& left = world.CreateGameObject("left");
    auto& right = world.CreateGameObject("right");
    // Both leaves stay inactive until both are filled in, because each refers to the other's
    // transform.
    left.SetActive(false);
    right.SetActive(false);
    game::DoubleDoor* leaves[2] = {&left.AddComponent<game::DoubleDoor>(), &right.AddComponent<game::DoubleDoor>()};
    for (auto* leaf : leaves) {
        leaf->door1 = &left.transform();
        leaf->door2 = &right.transform();
        leaf->rotationOpenedDoor1 = {0.f, 90.f, 0.f};
        leaf->rotationOpenedDoor2 = {0.f, -90.f, 0.f};
        leaf->openSoundClip = "door_open";
    }
    left.SetActive(true);
    right.SetActive(true);
    // Only the second leaf is touched, so the first one opening shows that a leaf passes the
    // interaction on to its partner.
    leaves[1]->RodInteraction();
    EXPECT_EQ(leaves[0]->state.current(), S::OPENING);
    EXPECT_EQ(leaves[1]->state.current(), S::OPENING);
    EXPECT_EQ(ear.radii.size(), 2u);  // the antagonist's flag is dropped: both leaves are heard
    EXPECT_EQ(Played("door_open"), 2);
    Finish();
    EXPECT_EQ(leaves[0]->state.current(), S::OPENED);
    EXPECT_EQ(leaves[1]->state.current(), S::OPENED);
    EXPECT_NEAR(left.transform().localEulerAngles().y, 90.f, 0.5f);
    // The mark is cleared on the leaf that was touched once the movement is over, so the next tap
    // on either leaf starts fresh.
    EXPECT_FALSE(leaves[1]->lastInteracted);
}

// No player is created here, so the doorway is empty throughout. The last wait of 0.35 s is just
// past the door's delay and too short for the closing to end, which is why CLOSING is seen and not
// CLOSED.
TEST_F(OpenablesTest, AOneWayDoorLetsTheAntagonistThroughAndClosesByItself) {
    auto& door = Make<game::OneDirectionDoor>("oneway", S::CLOSED, false);
    door.openDirection = -1.f;
    door.rotationOpened = {0.f, 90.f, 0.f};
    door.gameObject().SetActive(true);
    door.RodInteraction();  // the antagonist passes either way
    EXPECT_EQ(door.state.current(), S::OPENING);
    EXPECT_FALSE(door.openedByPlayer);
    Finish();
    EXPECT_EQ(door.state.current(), S::OPENED);
    world.Advance(0.35);  // nobody in the doorway: closes after 0.3 s
    EXPECT_EQ(door.state.current(), S::CLOSING);
}

}  // namespace
