#pragma once
// How props, items and actors tell the level controller what happened, without
// knowing it: each call forwards to the live level controller's operation of the same
// name, and does nothing when no level controller is live (the menu, a scene between
// levels, a test without a level).
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"

namespace game {

class PuzleItemBehaviour;
class UseAnimationAction;
struct AnimationActionData;

struct GameplayReport {
    // A carried item was used on a puzzle; `completedNow` false is a replay of a puzzle
    // already solved (the level rebuilds its state) and never uses up the item.
    static void OnUsePuzleItem(PuzleName puzle, bool completedNow);
    // A carried item was used where no puzzle takes it.
    static void OnUsePuzleItem(PuzleItemName itemName);
    // A puzzle's action was made (a trigger, a button, a lever, a dialogue); replays as above.
    static void OnMakePuzleAction(PuzleName puzle, bool completedNow);
    // An animated use action: the level controller moves the player's camera through it.
    static void OnDoAnimationAction(UseAnimationAction& action, const AnimationActionData& data);
    static void OnStartAnimationAction(UseAnimationAction& action);
    static void OnEndAnimationAction(UseAnimationAction& action);
    // The player took or dropped a puzzle item.
    static void OnTakePuzleItem(PuzleItemBehaviour& item);
    static void OnDropPuzleItem(PuzleItemBehaviour& item);
    // The player entered or left a hiding place.
    static void OnPlayerHide();
    static void OnPlayerUnHide();
    // The antagonist's attack began.
    static void OnStartGetAttacked();
    // A hazard killed the player (water, the crocodile, an explosion).
    static void OnDie();
    // The player is frozen and falls as a ragdoll.
    static void OnStartPlayerRagdoll();
    // The death ragdoll has settled: the catch is resolved.
    static void OnPlayerFinallyDie();
};

}  // namespace game
