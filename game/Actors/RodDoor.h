#pragma once
// What the antagonist needs of a door in its way. Doors implement it beside their own
// behaviour; the antagonist finds it on the object its door ray hits (tag "Door").
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace game {

class RodDoor {
public:
    virtual ~RodDoor() = default;
    // Unlocked and shut (the only state the antagonist opens).
    virtual bool IsClosedUnlocked() const = 0;
    // Opens the door, or shuts it when open, for the antagonist.
    virtual void RodInteraction() = 0;
    // A door that opens one way only: the antagonist never pauses at it, and opens it
    // only from the side a player could.
    virtual bool IsOneDirection() const { return false; }
    virtual bool CanOpenFrom(engine::Vec3 /*where*/) const { return true; }
    virtual bool IsDoubleDoor() const { return false; }
    // The door's solid collider (made a trigger while the antagonist passes), or null.
    virtual engine::Collider* DoorCollider() { return nullptr; }
};

}  // namespace game
