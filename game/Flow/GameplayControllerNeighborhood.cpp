/*
 * Reacts to two level reports: the travel map being placed in the van and the player being caught.
 * A live placement and a replay of the map puzzle end in the same state, while the sound and the
 * tutorial step belong to the live placement alone.
 */
#include "Flow/GameplayControllerNeighborhood.h"

#include "Flow/GameManager.h"
#include "Flow/TutorialController.h"
#include "World/VanBehaviour.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void GameplayControllerNeighborhood::Describe(engine::TypeDescriber<GameplayControllerNeighborhood>& f) {
    f.field("useMapAction", &GameplayControllerNeighborhood::useMapAction);
}

void GameplayControllerNeighborhood::OnGetCatchedCustom() {
    if (auto* gm = GameManager::instance.get()) gm->OnChangeGameplayScene(kFirstLevelScene, 1.f);
}

void GameplayControllerNeighborhood::OnUsePuzleItem(PuzleName puzle, bool completedNow) {
    // The base gets the report first, for every puzzle, before the filter below drops those other
    // than COLOCAR_MAPA.
    GamePlayController::OnUsePuzleItem(puzle, completedNow);
    if (puzle != PuzleName::COLOCAR_MAPA) return;
    // An unset spot skips the sound and the deactivation, but the van still gets its map.
    auto* spot = useMapAction.get();
    if (completedNow) {
        if (spot)
            engine::World::Current().Service<engine::AudioService>().PlaySoundAt("put_map",
                                                                                 spot->transform().position());
        auto* gm = GameManager::instance.get();
        auto* tutorial = TutorialController::instance.get();
        if (gm && gm->tutorialEnabled && tutorial) tutorial->OnEndStep(TutorialStepName::PLACE_MAP);
    }
    if (spot) spot->SetActive(false);
    if (auto* van = VanBehaviour::instance.get()) van->EnableMap();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameplayControllerNeighborhood)
