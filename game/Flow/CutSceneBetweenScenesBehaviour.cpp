#include "Flow/CutSceneBetweenScenesBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "Flow/GameManager.h"

namespace game {

void CutSceneBetweenScenesBehaviour::Describe(engine::TypeDescriber<CutSceneBetweenScenesBehaviour>& f) {
    f.instance(&CutSceneBetweenScenesBehaviour::instance, engine::InstancePolicy::LatestWins);
}

void CutSceneBetweenScenesBehaviour::SetCutScene(int cutSceneId) {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    for (auto& c : gm->cutScenes)
        if (c.cutSceneID == cutSceneId) {
            c.completed = true;
            gm->OnChangeGameplayScene(gm->GetSceneID(c.loadSceneAfterCutscene), 1.f);
            return;
        }
    engine::Log::Error("No cut-scene with id " + std::to_string(cutSceneId));
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CutSceneBetweenScenesBehaviour)
