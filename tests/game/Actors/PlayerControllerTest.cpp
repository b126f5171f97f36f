// The player's movement step, posture table, steps and noise, and the hand's four states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/CameraMoveAnimation.h"
#include "Actors/Noise.h"
#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Actors/RodBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

using game::HandState;
using game::PlayerController;
using game::PuzleItemBehaviour;
using game::PuzleItemName;

namespace {

// A player with eyes, feet and hand as children in a world of its own. Tests call its methods
// directly or step the world, and read results from its fields and from the trace.
class Player : public ::testing::Test {
protected:
    engine::World world;
    PlayerController* player = nullptr;
    engine::GameObject* eyes = nullptr;
    engine::GameObject* feet = nullptr;
    engine::GameObject* hand = nullptr;

    void SetUp() override {
        auto& body = world.CreateGameObject("Player");
        eyes = &world.CreateGameObject("Eyes");
        feet = &world.CreateGameObject("Feet");
        hand = &world.CreateGameObject("Hand");
        // The false argument keeps the children's local pose on parenting, so the hand's local
        // position is set after it.
        for (auto* child : {eyes, feet, hand}) child->transform().SetParent(&body.transform(), false);
        hand->transform().localPosition = {0.3f, 0.8f, 0.5f};
        player = &body.AddComponent<PlayerController>();
        player->eyes = eyes;
        player->feetPosition = feet;
        player->carryingItemPosition = &hand->transform();
        // Both curves map -1..1 onto itself, so the stick's deflection is the share of the
        // posture's speed and the expected speeds can be read off directly.
        player->velocityByJoystickHorizontal = engine::AnimationCurve::Linear(-1.f, -1.f, 1.f, 1.f);
        player->velocityByJoystickVertical = engine::AnimationCurve::Linear(-1.f, -1.f, 1.f, 1.f);
        // The line through (0, 2) and (10, 12) gives a force of distance plus 2, for example 5 at
        // 3 m.
        player->forceByDistance = engine::AnimationCurve::Linear(0.f, 2.f, 10.f, 12.f);
        player->canMove = true;
    }
    // Returns copies of the trace lines of one event kind, oldest first. The trace keeps growing
    // through a test, so callers compare counts or look at the last entry.
    std::vector<nlohmann::ordered_json> Lines(std::string_view ev) {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& l : world.Service<engine::Trace>().lines())
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // Horizontal distance covered by one frame of `input`.
    float StepLength(engine::Vec2 input) {
        const engine::Vec3 before = player->transform().position();
        player->MovementStep(input, 1.f / 60.f);
        // The vertical part is left out because a step off a ladder also makes the player fall.
        const engine::Vec3 d = player->transform().position() - before;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(Player, SpeedsByPostureAndAfterTheSecretEnding) {
    struct Case {
        bool standing, secret;
        float speed;
    };
    for (auto c : {Case{true, false, 4.f}, Case{false, false, 1.5f}, Case{true, true, 2.f}, Case{false, true, 1.f}})
        EXPECT_FLOAT_EQ(PlayerController::SpeedFor(c.standing, c.secret), c.speed);
}

TEST_F(Player, FullDeflectionOnBothAxesWalksAtTheSpeedNotFaster) {
    // Multiplying by 60 turns one frame's distance into metres per second. Without a limit on the
    // combined input the diagonal would give 4 times the square root of 2, about 5.66.
    EXPECT_NEAR(StepLength({1.f, 1.f}) * 60.f, 4.f, 1e-4f);
    EXPECT_NEAR(StepLength({0.f, 1.f}) * 60.f, 4.f, 1e-4f);
    // A joystick past full deflection reads the curve's last key.
    EXPECT_NEAR(StepLength({0.f, 3.f}) * 60.f, 4.f, 1e-4f);
    // Half deflection gives half the speed, so the limit must not stretch shorter inputs to full
    // length.
    EXPECT_NEAR(StepLength({0.f, 0.5f}) * 60.f, 2.f, 1e-4f);
    player->UpdateStandUp(false);
    EXPECT_NEAR(StepLength({0.f, 1.f}) * 60.f, 1.5f, 1e-4f);
}

TEST_F(Player, FallsAtTheConstantSpeedAndNotOnALadder) {
    const float y = player->transform().position().y;
    player->MovementStep({0.f, 0.f}, 1.f / 60.f);
    // The fall is the speed times the frame time, 9.8 / 60, or about 0.163 m in this frame.
    EXPECT_NEAR(player->transform().position().y - y, -9.8f / 60.f, 1e-5f);
    player->onLadder = true;
    const float y2 = player->transform().position().y;
    player->MovementStep({0.f, 0.f}, 1.f / 60.f);
    EXPECT_FLOAT_EQ(player->transform().position().y, y2);
    // The ladder also replaces the standing speed of 4 with 2.
    EXPECT_FLOAT_EQ(player->movementSpeed, 2.f);
}

TEST_F(Player, PostureTableSetsEyesAndFeet) {
    // The player begins standing, so the first switch crouches and the second brings back the
    // standing heights.
    player->SwitchStandUp();
    EXPECT_FALSE(player->standup);
    EXPECT_FLOAT_EQ(eyes->transform().localPosition.y, 0.5f);
    EXPECT_FLOAT_EQ(feet->transform().localPosition.y, -0.15f);
    player->SwitchStandUp();
    EXPECT_TRUE(player->standup);
    EXPECT_FLOAT_EQ(eyes->transform().localPosition.y, 1.1f);
    EXPECT_FLOAT_EQ(feet->transform().localPosition.y, -0.6f);
}

TEST_F(Player, StepsSoundAndNoiseBySurfaceAndPosture) {
    std::vector<std::pair<float, std::string>> heard;
    auto& ear = world.CreateGameObject("Ear").AddComponent<engine::Component>();
    game::Noise::SetListener(ear, [&](engine::Vec3, float r, const std::string& tag) { heard.push_back({r, tag}); });
    struct Case {
        const char* tag;
        bool standing;
        const char* group;  // "" = silent
        float radius;
    };
    // A surface outside the table of step sounds is silent in both ways: no sound line and no
    // noise. The crouched grass row halves the radius from 0.8 to 0.4.
    const Case cases[] = {{"HardSurface", true, "hardSurface_step", 0.8f}, {"StonesFloor", true, "stones_step", 0.8f},
                          {"Grass", false, "grass_step", 0.4f},        {"Water", true, "water_step", 0.8f},
                          {"Untagged", true, "", 0.f},                 {"Rod", true, "", 0.f}};
    for (const auto& c : cases) {
        heard.clear();
        // Taken before the step, since the trace still holds the sounds of the earlier rows.
        const size_t sounds = Lines("sound").size();
        player->UpdateStandUp(c.standing);
        player->lastSurfaceTag = c.tag;
        player->PlayStepSoundBySurface(0.8f);  // a crouched step halves it
        // The sound line is looked for only after the world has stepped once.
        world.Step();
        const auto lines = Lines("sound");
        if (*c.group == 0) {
            EXPECT_EQ(lines.size(), sounds) << c.tag;
            EXPECT_TRUE(heard.empty()) << c.tag;
        } else {
            // Stops here if no line was added, because the next check reads the last one.
            ASSERT_EQ(lines.size(), sounds + 1) << c.tag;
            EXPECT_EQ(lines.back()["group"], c.group);
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_FLOAT_EQ(heard[0].first, c.radius);
            EXPECT_EQ(heard[0].second, c.tag);
        }
    }
    // The listener writes into a local vector by reference, so it is removed before that vector
    // goes away.
    game::Noise::ClearListener(ear);
}

TEST_F(Player, MotorbikeDirectionStaysInsideItsSquare) {
    // Two pushes of 0.7 add up to 1.4 and are held at 1. Taking away 3 below would leave -2 and is
    // held at -1.
    player->AddMotorbikeDirection(0.7f, 1.f);
    player->AddMotorbikeDirection(0.7f, 1.f);
    EXPECT_FLOAT_EQ(player->motorbikeDirection.x, 1.f);
    EXPECT_FLOAT_EQ(player->motorbikeDirection.y, 1.f);
    player->QuitMotorbikeDirection(3.f, 0.f);
    EXPECT_FLOAT_EQ(player->motorbikeDirection.x, -1.f);
    player->LeaveMotorbike();  // without a motorbike: nothing
    EXPECT_FALSE(player->driving);
}

TEST_F(Player, WithoutAnAntagonistThereIsNoChase) {
    player->ChaseCheck();
    EXPECT_FALSE(player->knowFollowedByEnemie);
    EXPECT_FALSE(player->EnemieInFOV());
}

TEST_F(Player, ChaseEndsOnTheEleventhSecondWithoutMutualSight) {
    auto& rodObject = world.CreateGameObject("Rod");
    // Five metres ahead of the player and at the height of his standing eyes, so he has the
    // antagonist in view.
    rodObject.transform().setPosition({0.f, 1.1f, 5.f});
    auto& rod = rodObject.AddComponent<game::RodBehaviour>();
    // Sight from the antagonist's side is set by hand, so the test can switch that half of the
    // mutual sight on and off.
    rod.canSeePlayer = true;
    rod.state.Reset(game::RodState::FOLLOWING_PLAYER);  // its think is not running: the test is its sight
    player->canMove = false;
    world.Step();
    ASSERT_TRUE(player->knowFollowedByEnemie);
    rod.canSeePlayer = false;
    // The chase survives ten full seconds without mutual sight. Only the second after that ends
    // it.
    for (int s = 1; s <= 10; ++s) {
        world.Advance(1.0);
        EXPECT_TRUE(player->knowFollowedByEnemie) << s;
    }
    world.Advance(1.0);
    EXPECT_FALSE(player->knowFollowedByEnemie);

    rod.ghost = true;  // the ghost mode's antagonist is never in view
    // With this flag set the chase would start as it did above, so the ghost flag alone must
    // prevent it.
    rod.canSeePlayer = true;
    world.Step();
    EXPECT_FALSE(player->knowFollowedByEnemie);
}

// ---- The hand -------------------------------------------------------------------------

// The HUD asks the player what he is doing through its links: a player who wakes after
// the HUD answers for himself, and a destroyed one reads as standing, walking, hidden nowhere.
TEST_F(Player, TheHudAsksTheLivePlayerThroughItsLinks) {
    auto& hudObject = world.CreateGameObject("Hud");
    auto& hud = hudObject.AddComponent<game::GameUIManager>();
    ASSERT_EQ(game::GameUIManager::instance.get(), &hud);
    // Created after the HUD, unlike the fixture's own player, so this covers the later of the two
    // orders of waking.
    auto& body = world.CreateGameObject("Player2");
    auto& p = body.AddComponent<PlayerController>();
    // The links are callable members that may be empty, so all four are checked before any is
    // called.
    ASSERT_TRUE(hud.links.playerIsStanding && hud.links.playerIsHidden && hud.links.playerIsRiding && hud.links.carriedItem);
    p.standup = false;
    p.isHidden = true;
    p.driving = true;
    EXPECT_FALSE(hud.links.playerIsStanding());
    EXPECT_TRUE(hud.links.playerIsHidden());
    EXPECT_TRUE(hud.links.playerIsRiding());
    EXPECT_EQ(hud.links.carriedItem(), nullptr);
    // Destroyed at once rather than at a later frame, because the next lines ask the links
    // straight away. They must fall back to defaults instead of reaching the dead player.
    world.DestroyImmediate(body);
    EXPECT_TRUE(hud.links.playerIsStanding());
    EXPECT_FALSE(hud.links.playerIsHidden());
    EXPECT_FALSE(hud.links.playerIsRiding());
}

class Hand : public Player {
protected:
    // The object is inactive while the component and its name are set, so the item becomes active
    // only once it knows which item it is.
    PuzleItemBehaviour& MakeItem(PuzleItemName name, engine::Vec3 at) {
        auto& go = world.CreateGameObject(std::string(engine::EnumName(name)));
        go.SetActive(false);
        go.transform().setPosition(at);
        auto& item = go.AddComponent<PuzleItemBehaviour>();
        item.itemName = name;
        go.SetActive(true);
        return item;
    }
    // The state in the newest hand line, or an empty string if the hand has not changed yet.
    std::string LastHand() { return Lines("hand").empty() ? "" : std::string(Lines("hand").back()["state"]); }
};

TEST_F(Hand, TakeGlidesForAQuarterSecondThenHolds) {
    auto& item = MakeItem(PuzleItemName::PALA, {0.f, 0.f, 3.f});
    item.carryingPositionOffset = {0.f, 0.1f, 0.f};
    player->TakeItem(item);
    EXPECT_EQ(player->handState(), HandState::GLIDING);
    world.Step();
    EXPECT_EQ(Lines("sound").back()["group"], "grab_item");
    // Starts at 1 for the step already made above. The bound of 60 ends the loop if the glide
    // never finishes.
    int frames = 1;
    for (; frames < 60 && player->handState() == HandState::GLIDING; ++frames) world.Step();
    // A quarter of a second is 15 frames, and two more are allowed for the start and the end.
    EXPECT_LE(frames, 17);
    EXPECT_EQ(player->handState(), HandState::HELD);
    EXPECT_EQ(item.transform().parent(), &hand->transform());
    // The item comes to rest at its own carrying offset from the hand, not at the hand's origin.
    EXPECT_FLOAT_EQ(item.transform().localPosition.y, 0.1f);
    EXPECT_EQ(LastHand(), "HELD");

    player->DropItem();
    EXPECT_EQ(player->handState(), HandState::EMPTY);
    EXPECT_EQ(item.transform().parent(), nullptr);
    EXPECT_EQ(LastHand(), "EMPTY");
    player->DropItem();  // nothing in the hand: nothing happens
    // Three lines for the whole test: the second drop must not add another EMPTY.
    EXPECT_EQ(Lines("hand").size(), 3u);
}

TEST_F(Hand, TheMiniMotorbikeIsParentedAtOnce) {
    auto& bike = MakeItem(PuzleItemName::MINIMOTO, {2.f, 0.f, 2.f});
    player->TakeItem(bike);
    // No frame has run since the take, so there was no glide, unlike with the item in the test
    // before.
    EXPECT_EQ(player->handState(), HandState::HELD);
    EXPECT_EQ(bike.transform().parent(), &hand->transform());
    EXPECT_FLOAT_EQ(bike.transform().position().x, 2.f);  // keeps its world pose
}

TEST_F(Hand, ACarriedItemTravelsAndComesBackWithoutTheTakeSound) {
    auto& catalogueObject = world.CreateGameObject("Catalogue");
    auto& catalogue = catalogueObject.AddComponent<game::InteractableItemsManager>();
    game::PuzleItemData record;
    record.name = PuzleItemName::PALA;
    catalogue.puzleItems.push_back(record);
    world.Step();  // the catalogue's first frame (no templates: no instances of its own)
    auto& item = MakeItem(PuzleItemName::PALA, {0.f, 0.f, 1.f});
    // Registered by hand, since a catalogue without templates makes no instances and could not
    // find the item again later.
    catalogue.puzleItemInstances.emplace_back(&item);
    player->TakeItem(item);
    // Twice the length of the glide, so the item is held and its take sound is already counted
    // below.
    world.Advance(0.5);
    const size_t sounds = Lines("sound").size();

    // Leaving the scene parks the item: switched off, moved under the catalogue's object and
    // marked in its record as travelling.
    player->OnFinalize();
    EXPECT_EQ(player->handState(), HandState::TRAVELLING);
    EXPECT_EQ(LastHand(), "TRAVELLING");
    EXPECT_TRUE(catalogue.GetPuzleItemData(PuzleItemName::PALA)->travellingWithPlayer);
    EXPECT_FALSE(item.gameObject().activeSelf());
    EXPECT_EQ(item.transform().parent(), &catalogueObject.transform());

    player->gameObject().SetActive(true);
    // Reads the travelling item's name, puts the item back into the hand and clears both marks.
    // The state is HELD after one step, so the return does not glide.
    player->InitializeOnStartScene();
    world.Step();
    EXPECT_EQ(player->handState(), HandState::HELD);
    EXPECT_EQ(player->travellingWithItemName, PuzleItemName::NONE);
    EXPECT_TRUE(item.gameObject().activeSelf());
    EXPECT_EQ(item.transform().parent(), &hand->transform());
    EXPECT_FALSE(catalogue.GetPuzleItemData(PuzleItemName::PALA)->travellingWithPlayer);
    EXPECT_EQ(Lines("sound").size(), sounds);
}

TEST_F(Hand, ThrowAimsAtTheRayHitOrTenMetresAheadAndNeverDividesByZero) {
    // Sky: the ray hit nothing (zero vector) → toward the look point with force 8.
    auto sky = player->ThrowFor({0.f, 1.f, 0.f}, {}, {0.f, 1.f, 10.f});
    // The fixed force of 8 applies when the ray hits nothing. The curve would have given 12 for
    // the look point 10 m away.
    EXPECT_FLOAT_EQ(sky.force, 8.f);
    EXPECT_FLOAT_EQ(sky.direction.z, 1.f);
    // A wall 3 m away → toward the hit with forceByDistance(3).
    auto wall = player->ThrowFor({0.f, 1.f, 0.f}, {0.f, 1.f, 3.f}, {0.f, 1.f, 10.f});
    // The curve gives 2 + 3 = 5 for the hit 3 m away.
    EXPECT_FLOAT_EQ(wall.force, 5.f);
    EXPECT_FLOAT_EQ(wall.direction.z, 1.f);
    // The item sits at the aim point: no direction, so no force is applied.
    auto none = player->ThrowFor({0.f, 1.f, 3.f}, {0.f, 1.f, 3.f}, {0.f, 1.f, 10.f});
    // Normalising a zero offset would divide by zero, so a plain zero vector must come back.
    EXPECT_EQ(none.direction, (engine::Vec3{}));
}

TEST_F(Hand, AnItemThatMayNotLeaveTheHandBlocksATake) {
    class Stuck : public PuzleItemBehaviour {
    public:
        // Refusing release is the only difference from an ordinary item, so the blocked take below
        // is due to this answer.
        bool CanRelease() const override { return false; }
    };
    auto& go = world.CreateGameObject("Rifle");
    go.SetActive(false);
    auto& rifle = go.AddComponent<Stuck>();
    rifle.itemName = PuzleItemName::ELECTRORIFLE;
    go.SetActive(true);
    player->TakeItem(rifle);
    auto& other = MakeItem(PuzleItemName::PALA, {0.f, 0.f, 1.f});
    // The take comes from the item's side here. The refusal must leave both sides unchanged: the
    // rifle in the hand and the other item not owned.
    other.OnTakeItem();
    EXPECT_EQ(player->currentItem.get(), &rifle);
    EXPECT_FALSE(other.playerOwned);
    EXPECT_FALSE(player->CanReleaseCurrentItem());
}

}  // namespace
