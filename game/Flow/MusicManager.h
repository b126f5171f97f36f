#pragma once
// Music of the menu and the levels: takes the calls of the scene cycle and stops the
// playlist when the menu closes.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class MusicManager : public engine::Component {
    NIVALOR_COMPONENT(MusicManager, engine::Component)
public:
    static inline engine::Ref<MusicManager> instance;
    static void Describe(engine::TypeDescriber<MusicManager>& f);
    void Awake() override;
    void OnMenuSceneLoaded() {}
    void OnSceneMenuClosed();
    void OnGamePlaySceneLoaded() {}
    void OnGamePlaySceneClosed() {}
    void OnStartGameplayMusic() {}
};

}  // namespace game
