#pragma once
// A way-point zone: a trigger volume holding the antagonist's way points and the zones
// it connects to. A zone that is not accessible is neither walked to nor watched: a
// player standing there is not seen or caught.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class WaypointBehaviour;
class ContainerBehaviour;
class EmergencyDoor;
class VerticalDoor;
class InteractableItem;

class WayPointsZoneBehaviour : public engine::Component {
    NIVALOR_COMPONENT(WayPointsZoneBehaviour, engine::Component)
public:
    std::vector<engine::Ref<WaypointBehaviour>> wps;  // filled as the way points wake
    std::vector<engine::Ref<WayPointsZoneBehaviour>> connectedZones;
    bool seeConnectedZones = false;

    static void Describe(engine::TypeDescriber<WayPointsZoneBehaviour>& f);
    void Start() override;

    void AddWaypoint(WaypointBehaviour& wp);
    // A way point other than the antagonist's last one, uniformly; the last one when
    // no other exists (null in a zone without way points).
    WaypointBehaviour* GetRandomWayPoint();

    // The antagonist's capsule entering the volume makes this its current zone.
    void OnTriggerEnter(engine::Collider& other) override;
    virtual void OnPlayerEntered() {}
    virtual bool IsAccesible() const { return true; }
};

// The room the player starts in: never walked to, never watched.
class WayPointsStartRoomZone : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsStartRoomZone, WayPointsZoneBehaviour)
public:
    static void Describe(engine::TypeDescriber<WayPointsStartRoomZone>&) {}
    bool IsAccesible() const override { return false; }
};

// Closed off by building works.
class WayPointsZoneLockedByObras : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneLockedByObras, WayPointsZoneBehaviour)
public:
    static void Describe(engine::TypeDescriber<WayPointsZoneLockedByObras>&) {}
    bool IsAccesible() const override { return false; }
};

// Behind a door: closed off while the door is locked with its key or blocked.
class WayPointsZoneLocked : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneLocked, WayPointsZoneBehaviour)
public:
    engine::Ref<ContainerBehaviour> door;
    static void Describe(engine::TypeDescriber<WayPointsZoneLocked>& f);
    bool IsAccesible() const override;
};

// The secretary's room: closed off only while its door is locked with its key.
class WayPointsZoneSecretary : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneSecretary, WayPointsZoneBehaviour)
public:
    engine::Ref<ContainerBehaviour> door;
    static void Describe(engine::TypeDescriber<WayPointsZoneSecretary>& f);
    bool IsAccesible() const override;
};

// The store with three doors: reachable while any one of them is not locked with a key.
class WayPointsZoneStore : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneStore, WayPointsZoneBehaviour)
public:
    engine::Ref<ContainerBehaviour> door, door2, door3;
    static void Describe(engine::TypeDescriber<WayPointsZoneStore>& f);
    bool IsAccesible() const override;
};

// Below a floodgate: reachable once the floodgate can no longer be used (it is open).
class WayPointsZoneLockedByCompuerta : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneLockedByCompuerta, WayPointsZoneBehaviour)
public:
    engine::Ref<InteractableItem> door;  // the floodgate
    static void Describe(engine::TypeDescriber<WayPointsZoneLockedByCompuerta>& f);
    bool IsAccesible() const override;
};

// The hut: reachable through its raised shutter, or through its emergency door once
// that is unlocked and its chair is gone or spent.
class WayPointsZoneCaseta : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneCaseta, WayPointsZoneBehaviour)
public:
    engine::Ref<EmergencyDoor> door;
    engine::Ref<VerticalDoor> vDoor;
    static void Describe(engine::TypeDescriber<WayPointsZoneCaseta>& f);
    bool IsAccesible() const override;
};

// Entering it starts the antagonist, once per scene load, when the run allows it.
class WayPointsZoneEnableRod : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneEnableRod, WayPointsZoneBehaviour)
public:
    engine::Ref<ContainerBehaviour> door;  // kept for the scene data; the rule reads no door
    bool rodEnabled = false;
    static void Describe(engine::TypeDescriber<WayPointsZoneEnableRod>& f);
    void OnPlayerEntered() override;
};

// A zone of the antagonist's home; it behaves as the base zone.
class RodDadZoneBehaviour : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(RodDadZoneBehaviour, WayPointsZoneBehaviour)
public:
    static void Describe(engine::TypeDescriber<RodDadZoneBehaviour>&) {}
};

}  // namespace game
