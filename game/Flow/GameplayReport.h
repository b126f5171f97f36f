#pragma once
// What props and actors report to the level controller, without its header. Each call is
// a no-op while no level controller is live.
namespace game {

class PuzleItemBehaviour;

struct GameplayReport {
    static void OnTakePuzleItem(PuzleItemBehaviour& item);
    static void OnDropPuzleItem(PuzleItemBehaviour& item);
    static void OnPlayerHide();
    static void OnPlayerUnHide();
};

}  // namespace game
