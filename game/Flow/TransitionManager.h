#pragma once
// The only way the game changes scene once it runs: a full-screen fade overlay kept
// across scene loads that loads scenes by number after a fade-out, slips the
// between-levels cut-scene scene in front of a level when one is due, tells the game
// manager which kind of scene arrived, and fades back in, with an overlay text.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
class Label;
}  // namespace engine::ui

namespace game {

enum class SceneType { CONFIG = 0, MENU = 1, GAMEPLAY = 2, CUTSCENE = 3, GAMEOVER = 4 };
NIVALOR_ENUM(SceneType, CONFIG, MENU, GAMEPLAY, CUTSCENE, GAMEOVER)

class TransitionManager : public engine::Component {
    NIVALOR_COMPONENT(TransitionManager, engine::Component)
public:
    static inline engine::Ref<TransitionManager> instance;

    // The fixed loading text; it is not a localisation term.
    static constexpr const char* kLoadingText = "加载中.";

    engine::Ref<engine::ui::Image> fadeBackground;
    engine::Ref<engine::ui::CanvasGroup> fadeContent;
    engine::Ref<engine::ui::Canvas> mCanvas;
    engine::Ref<engine::ui::Label> gameplayMessage;
    engine::Ref<engine::ui::Label> loadingMessage;
    engine::Ref<engine::ui::CanvasGroup> lifesLeftMessage;
    engine::Ref<engine::ui::Label> lifesText;
    int targetScene = 0;
    int previousScene = 0;
    engine::SceneHandle currentLoadedScene;
    bool loading = false;
    bool logEnabled = false;

    static void Describe(engine::TypeDescriber<TransitionManager>& f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void FadeOut(int sceneIndex, float duration);
    void FadeIn(float duration);
    void OnLevelFinishedLoading(const engine::SceneHandle& scene);
    static SceneType GetSceneType(int id);

private:
    void PrepareFadeOut();
    void FadeOutFinished();
    void PrepareFadeIn();
    void FadeInFinished();
    void LoadNow(int scene);
    engine::Routine LoadSceneWithDelay(int scene, float delay);
    void ShowLives();
    void TraceFade(const char* dir, int scene, float duration);
    void DebugLog(const std::string& text) const;

    engine::Subscription sceneLoadedSubscription_;
    std::string overlayText_;  // the text shown by the running fade, for the trace
};

}  // namespace game
