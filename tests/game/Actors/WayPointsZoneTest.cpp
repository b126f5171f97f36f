/*
 * Checks when a way point zone counts as reachable, and that the scene controller respects the
 * answer when it picks a zone at random. The zone kinds each derive IsAccesible from objects they
 * point to: container doors, an interactable gate, or a shutter with an emergency door and its
 * chair. The tests change those objects and query the zones straight away, with no frame in
 * between, so the answer must come from the current state. A frame is run beforehand where doors
 * first have to take their start states, as a later start would overwrite the requested ones. The
 * last test joins both halves, locking and unlocking a door between calls to the controller.
 */
#include "Actors/WayPointsZoneBehaviour.h"

#include <gtest/gtest.h>

#include "Actors/RodBehaviour.h"
#include "Actors/RodSceneController.h"
#include "Actors/WaypointBehaviour.h"
#include "World/ContainerBehaviour.h"
#include "World/DoorChairBehaviour.h"
#include "World/EmergencyDoor.h"
#include "World/InteractableItem.h"
#include "World/VerticalDoor.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using game::ContainerState;

namespace {

// Short names for the states, so that the case tables below stay readable as one row per
// situation.
constexpr auto OPENED = ContainerState::OPENED;
constexpr auto CLOSED = ContainerState::CLOSED;
constexpr auto KEY = ContainerState::CLOSED_WITH_KEY;
constexpr auto BLOCKED = ContainerState::CLOSED_BLOCKED;
constexpr auto OPENING = ContainerState::OPENING;

class WayPointsZoneTest : public testsupport::WorldTest {
protected:
    // Creates a named object with one component and returns the component. Links between objects
    // are left for the test to set.
    template <class T>
    T& Make(const char* name) {
        return GameObject::Create(name).AddComponent<T>();
    }
};

TEST_F(WayPointsZoneTest, DoorZonesFollowTheirDoorsStates) {
    auto& d1 = Make<game::ContainerBehaviour>("Door1");
    auto& d2 = Make<game::ContainerBehaviour>("Door2");
    auto& d3 = Make<game::ContainerBehaviour>("Door3");
    auto& locked = Make<game::WayPointsZoneLocked>("Locked");
    auto& secretary = Make<game::WayPointsZoneSecretary>("Secretary");
    auto& store = Make<game::WayPointsZoneStore>("Store");
    locked.door = &d1;
    secretary.door = &d1;
    // The three zones share this door, so one request exercises them together and shows where
    // their rules differ.
    store.door = &d1;
    store.door2 = &d2;
    store.door3 = &d3;
    Frames(1);  // the doors take their start states

    // States for the three doors in order, then the expected answer of each zone. The doors b and
    // c matter to the store zone alone.
    struct Case {
        ContainerState a, b, c;
        bool locked, secretary, store;
    };
    // The rows separate three rules. The locked zone refuses both CLOSED_WITH_KEY and
    // CLOSED_BLOCKED. The secretary zone refuses just CLOSED_WITH_KEY, so a blocked door still
    // lets it through. The store zone needs one of its three doors to be in a state other than
    // CLOSED_WITH_KEY, as KEY/BLOCKED/KEY shows.
    const Case cases[] = {
        {OPENED, KEY, KEY, true, true, true},
        {CLOSED, KEY, KEY, true, true, true},
        {OPENING, KEY, KEY, true, true, true},
        {KEY, KEY, KEY, false, false, false},
        {BLOCKED, KEY, KEY, false, true, true},
        {KEY, KEY, CLOSED, false, false, true},
        {KEY, BLOCKED, KEY, false, false, true},
    };
    for (const auto& c : cases) {
        d1.state.Request(c.a);
        d2.state.Request(c.b);
        d3.state.Request(c.c);
        const std::string what = std::string(engine::EnumName(c.a)) + "/" + std::string(engine::EnumName(c.b)) +
                                 "/" + std::string(engine::EnumName(c.c));
        EXPECT_EQ(locked.IsAccesible(), c.locked) << what;
        EXPECT_EQ(secretary.IsAccesible(), c.secretary) << what;
        EXPECT_EQ(store.IsAccesible(), c.store) << what;
    }

    // A zone whose door is missing in the scene stays closed off rather than crashing.
    locked.door = nullptr;
    secretary.door = nullptr;
    EXPECT_FALSE(locked.IsAccesible());
    EXPECT_FALSE(secretary.IsAccesible());
}

// The zone reads the gate's interactionAvailable the other way round: while the gate can still be
// used the way is shut, and once it cannot, the way is open. With no gate linked, the zone stays
// shut.
TEST_F(WayPointsZoneTest, FloodgateZoneOpensOnceTheFloodgateIsSpent) {
    auto& gate = Make<game::InteractableItem>("Compuerta");
    auto& zone = Make<game::WayPointsZoneLockedByCompuerta>("BelowGate");
    zone.door = &gate;
    gate.interactionAvailable = true;
    EXPECT_FALSE(zone.IsAccesible());
    gate.interactionAvailable = false;
    EXPECT_TRUE(zone.IsAccesible());
    zone.door = nullptr;
    EXPECT_FALSE(zone.IsAccesible());
}

TEST_F(WayPointsZoneTest, HutZoneByShutterEmergencyDoorAndChair) {
    auto& shutter = Make<game::VerticalDoor>("Persiana");
    auto& emergency = Make<game::EmergencyDoor>("EmergencyDoor");
    auto& chair = Make<game::DoorChairBehaviour>("Chair");
    // The chair is linked to the emergency door, not to the zone, so the zone has to reach it
    // through its door.
    emergency.doorChairBehaviour = &chair;
    auto& zone = Make<game::WayPointsZoneCaseta>("Caseta");
    zone.door = &emergency;
    zone.vDoor = &shutter;
    Frames(1);

    struct Case {
        const char* what;
        ContainerState shutter, door;
        bool chairActive, chairUsable;
        bool accessible;
    };
    // There are two ways in: a fully opened shutter, whatever the door does, or an unlocked door
    // whose chair is out of the way. A shutter that is still OPENING does not count, unlike an
    // opening door in the test above.
    const Case cases[] = {
        {"shutter raised, door locked, chair in place", OPENED, KEY, true, true, true},
        {"shutter down, door locked", CLOSED, KEY, false, false, false},
        {"shutter down, door blocked", KEY, BLOCKED, false, false, false},
        {"shutter down, door unlocked, chair in place", CLOSED, CLOSED, true, true, false},
        {"shutter down, door unlocked, chair pushed", CLOSED, CLOSED, true, false, true},
        {"shutter down, door unlocked, chair gone", CLOSED, CLOSED, false, true, true},
        {"shutter rising, door open, chair in place", OPENING, OPENED, true, true, false},
    };
    for (const auto& c : cases) {
        shutter.state.Request(c.shutter);
        emergency.state.Request(c.door);
        // Switching the chair off and making it unusable are separate signs that it no longer
        // blocks; the rows set one at a time to show that either is enough.
        chair.gameObject().SetActive(c.chairActive);
        chair.interactionAvailable = c.chairUsable;
        EXPECT_EQ(zone.IsAccesible(), c.accessible) << c.what;
    }
}

TEST_F(WayPointsZoneTest, AZoneBehindALockedDoorIsNeverChosenUntilTheDoorIsUnlocked) {
    auto& controller = Make<game::RodSceneController>("RodScene");
    auto& door = Make<game::ContainerBehaviour>("Door");
    auto& own = Make<game::WayPointsZoneBehaviour>("Own");
    auto& behind = Make<game::WayPointsZoneLocked>("Behind");
    behind.door = &door;
    // The locked zone is the sole neighbour, so the controller has nothing else to offer from
    // here.
    own.connectedZones = {&behind};
    // Both zones get a way point, so an empty zone cannot be the reason it is passed over. The
    // casts give the braced list a single pointer type, which deduction needs.
    for (auto* z : {static_cast<game::WayPointsZoneBehaviour*>(&own), static_cast<game::WayPointsZoneBehaviour*>(&behind)}) {
        auto& wp = GameObject::Create(z->gameObject().name() + "_wp");
        wp.transform().SetParent(&z->transform());
        wp.AddComponent<game::WaypointBehaviour>();
    }
    auto& rodObject = GameObject::Create("Rod");
    auto& rod = rodObject.AddComponent<game::RodBehaviour>();
    Frames(1);
    rodObject.SetActive(true);
    // GetRandomZone takes no argument, so the zone it falls back to has to come from the
    // antagonist's current one, set here by hand.
    rod.currentZone = &own;

    door.state.Request(KEY);
    // The choice is random, so a single call could give the right answer by luck; twenty rounds
    // make a wrong candidate likely to show up.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(controller.GetRandomZone(), &own) << "no other zone qualifies: its own";
        EXPECT_EQ(controller.GetRandomZoneConnection(&own), &own);
    }
    // Closed but unlocked is enough. One call now settles it: the zone behind the door is the only
    // other candidate, and the current zone is the answer only when no other qualifies.
    door.state.Request(CLOSED);
    EXPECT_EQ(controller.GetRandomZone(), &behind);
    EXPECT_EQ(controller.GetRandomZoneConnection(&own), &behind);
}

}  // namespace
