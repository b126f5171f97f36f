/*
 * Defines the antagonist's states, movement targets, animations and postures as enumerations with
 * fixed numbers, each passed by name to NIVALOR_ENUM.
 */
#pragma once
// The antagonist's enumerations.
#include "engine/reflect/Enum.h"

namespace game {

// The numbers belong to this enumeration alone: SLEEP is 11 here, 6 in RodTarget and 9 in
// RodAnimation, so a cast from one to another changes the meaning.
enum class RodState {
    NONE = 0,
    IDLE = 1,
    LOOKING_AROUND = 2,
    SEEN_PLAYER = 3,
    FOLLOWING_PLAYER = 4,
    GO_TO_HIDE = 5,
    FOLLOWING_LAST_SEEN_POSITION = 6,
    FOLLOWING_LAST_HEARD_POSITION = 7,
    RANDOM_WAY = 8,
    ATTACK = 9,
    HEAR_NOISE = 10,
    SLEEP = 11,
    DEAD = 12,
    HIT = 13,
};
// The names are repeated by hand in the order of the enumeration, so a new state has to be added
// in both places.
NIVALOR_ENUM(RodState, NONE, IDLE, LOOKING_AROUND, SEEN_PLAYER, FOLLOWING_PLAYER, GO_TO_HIDE,
             FOLLOWING_LAST_SEEN_POSITION, FOLLOWING_LAST_HEARD_POSITION, RANDOM_WAY, ATTACK, HEAR_NOISE, SLEEP, DEAD, HIT)

// What the last movement was for: picks the next random walk and what follows waking.
enum class RodTarget { NONE = 0, PLAYER = 1, RANDOM = 2, DOOR = 3, NOISE = 4, LAST_SEEN_PLAYER_POSITION = 5, SLEEP = 6 };
NIVALOR_ENUM(RodTarget, NONE, PLAYER, RANDOM, DOOR, NOISE, LAST_SEEN_PLAYER_POSITION, SLEEP)

enum class RodAnimation {
    NONE = 0,
    IDLE = 1,
    RUN = 2,
    WALK = 3,
    ATTACK = 4,
    OPENING = 5,
    LOOKING = 6,
    WALK_FAST = 7,
    SCARE = 8,
    SLEEP = 9,
    HIT = 10,
    STAIRS_UP = 11,
    STAIRS_DOWN = 12,
};
NIVALOR_ENUM(RodAnimation, NONE, IDLE, RUN, WALK, ATTACK, OPENING, LOOKING, WALK_FAST, SCARE, SLEEP, HIT, STAIRS_UP,
             STAIRS_DOWN)

enum class StandUpState { STANDUP = 0, CROUCH = 1 };
NIVALOR_ENUM(StandUpState, STANDUP, CROUCH)

}  // namespace game
