#pragma once
// The start room's door: its first opening starts the home music and either ends the
// tutorial's door step or shows the message that the room is open.
#include "World/Door.h"

namespace game {

class RoomDoor : public Door {
    NIVALOR_COMPONENT(RoomDoor, Door)
public:
    static constexpr float kOpenedMessageSeconds = 8.f;
    bool firstOpen = false;

    static void Describe(engine::TypeDescriber<RoomDoor>&) {}
    void OnStartOpen(bool rod) override;
};

// A door that opens from either side: a plain door under its own name in scene data.
class UnlockableDoorByDirection : public Door {
    NIVALOR_COMPONENT(UnlockableDoorByDirection, Door)
public:
    static void Describe(engine::TypeDescriber<UnlockableDoorByDirection>&) {}
};

}  // namespace game
