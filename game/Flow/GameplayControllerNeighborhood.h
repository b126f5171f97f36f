#pragma once
// Level controller of the neighbourhood (scene 3), the level in which every run starts.
// It adds the neighbourhood's own answers to the reports of the base; the map placed in
// the van is what makes travelling possible.
#include "Flow/GamePlayController.h"

namespace game {

class GameplayControllerNeighborhood : public GamePlayController {
    NIVALOR_COMPONENT(GameplayControllerNeighborhood, GamePlayController)
public:
    engine::Ref<engine::GameObject> useMapAction;  // the use spot in the van where the map is placed

    static void Describe(engine::TypeDescriber<GameplayControllerNeighborhood>& f);
    // COLOCAR_MAPA, placed now or replayed on a new run without the tutorial: the use
    // spot goes away and the van shows its travel map.
    void OnUsePuzleItem(PuzleName puzle, bool completedNow) override;
    using GamePlayController::OnUsePuzleItem;
    // A catch here costs no life, and the player wakes up in the neighbourhood again:
    // the level reloads after a 1-s fade (the other levels send him to the hut).
    void OnGetCatchedCustom() override;
};

}  // namespace game
