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

// Entering it starts the antagonist, once per scene load, when the run allows it.
class WayPointsZoneEnableRod : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(WayPointsZoneEnableRod, WayPointsZoneBehaviour)
public:
    bool rodEnabled = false;
    static void Describe(engine::TypeDescriber<WayPointsZoneEnableRod>&) {}
    void OnPlayerEntered() override;
};

// A zone of the antagonist's home; it behaves as the base zone.
class RodDadZoneBehaviour : public WayPointsZoneBehaviour {
    NIVALOR_COMPONENT(RodDadZoneBehaviour, WayPointsZoneBehaviour)
public:
    static void Describe(engine::TypeDescriber<RodDadZoneBehaviour>&) {}
};

}  // namespace game
