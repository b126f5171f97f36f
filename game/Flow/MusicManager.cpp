#include "Flow/MusicManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/audio/AudioService.h"

namespace game {

void MusicManager::Describe(engine::TypeDescriber<MusicManager>& f) {
    f.instance(&MusicManager::instance, engine::InstancePolicy::LatestWins);
}

void MusicManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void MusicManager::OnSceneMenuClosed() { engine::World::Current().Service<engine::AudioService>().StopPlaylist(); }

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MusicManager)
