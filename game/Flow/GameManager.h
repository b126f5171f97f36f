/*
 * Gives the rest of the game one place to read and change settings and run state. Setting fields
 * are copies of preference entries, and the setters and OnChange methods keep both in step, so
 * writing a field directly changes neither the store nor the engine. Run fields live in memory,
 * and LoadGameScene resets most of them. The two records are the entries of the lists that
 * Describe registers with the manager.
 */
#pragma once
// The process-long holder of the settings (kept in the preferences store), the current
// run (mode, lives, run flags), the between-levels cut-scenes and the scene-number
// conversions. The fade manager tells it when scenes arrive and leave; it calls the
// level controller.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "Flow/GameTypes.h"

namespace game {

// GetGameModeData returns the first entry with a given mode, so a second entry for the same mode
// has no effect.
struct GameModeData {
    GameMode mode = GameMode::GHOST;
    std::vector<std::string> rules;  // localisation terms shown by the play window
    static void Describe(engine::RecordDescriber<GameModeData>& f);
};

// GetCutSceneBySomeCriteria asks for ids 0, 1 and 2 only; an entry with another id is not chosen
// there.
struct BetweenCutScene {
    // Overwritten each time the cut-scene is chosen, so a configured value does not last.
    GameScene loadSceneAfterCutscene = GameScene::MENU;
    int cutSceneID = 0;
    // A completed entry is passed over until LoadGameScene clears the flag for a new run.
    bool completed = false;
    static void Describe(engine::RecordDescriber<BetweenCutScene>& f);
};

class GameManager : public engine::Component {
    NIVALOR_COMPONENT(GameManager, engine::Component)
public:
    // Can be empty, so users fetch the pointer with get() and test it before use.
    static inline engine::Ref<GameManager> instance;

    // Preference entries.
    static constexpr std::string_view selectedGameModeKey = "selected_gamemode";
    static constexpr std::string_view selectedHintTypeKey = "selected_hinttype";
    static constexpr std::string_view tutorialEnabledKey = "tutorial_enabled";
    static constexpr std::string_view bloodEnabledKey = "blood_enabled";
    static constexpr std::string_view lightEffectsEnabledKey = "lighteffects_enabled";
    static constexpr std::string_view graphicsQualityKey = "graphics_quality";
    static constexpr std::string_view selectedLanguageKey = "language";
    static constexpr std::string_view subtitlesKey = "subtitles";
    static constexpr std::string_view musicVolumeKey = "music_volume";
    static constexpr std::string_view soundVolumeKey = "sound_volume";
    static constexpr std::string_view sensibilityKey = "sensibility";
    static constexpr std::string_view transparencyKey = "transparency";
    static constexpr std::string_view joystickKey = "joystick";
    static constexpr std::string_view tutorialCompletedKey = "tutorial_completed";
    // The key strings are written out again in kOwnPrefKeys, so a new or renamed key has to be
    // entered there too, or DeletePrefs leaves it behind.
    static constexpr std::string_view gameCompletedKey = "game_completed";
    // Every entry the game itself writes (settings and markers); DeletePrefs removes these.
    static constexpr std::string_view kOwnPrefKeys[] = {
        "selected_gamemode", "selected_hinttype", "tutorial_enabled", "blood_enabled", "lighteffects_enabled",
        "graphics_quality",  "language",          "subtitles",        "music_volume",  "sound_volume",
        "sensibility",       "transparency",      "joystick",         "Age",           "game_completed",
        "tutorial_completed", "rategame",         "fridge_channel",   "goldenfish",    "hints_data"};

    // Store pages of the earlier chapters (configuration).
    std::string chapter_one_gplay;
    std::string chapter_two_gplay;

    // Settings.
    bool tutorialEnabled = true, bloodEnabled = true, lightEffectsEnabled = false, subtitlesEnabled = true;
    int selectedGraphics = 2;
    // A code from 1 to 7 in the order of LanguageName; 1 is English.
    int selectedLanguage = 1;
    float sensibility = 15.f, interfaceTransparency = 0.f, joystick_size = 0.75f, musicVolume = 0.5f, soundVolume = 0.5f;
    GameMode selectedGameMode = GameMode::GHOST;
    HintType selectedHintType = HintType::PUZLE;

    // Data.
    std::vector<GameModeData> gameModes;
    // Entries are found by cutSceneID, so their order in the list does not matter.
    std::vector<BetweenCutScene> cutScenes;

    // Run.
    int usedLifesAmount = 0;
    // Stays fixed while usedLifesAmount grows; currentLifes gives the difference, so 3 total and 1
    // used leave 2.
    int totalLifeAmount = 3;
    // playerCatched and playerGotHit are cleared at each gameplay scene's arrival. gameCompleted
    // describes this run only and is separate from the stored "game_completed" marker.
    bool gameover = false, playerCatched = false, playerGotHit = false, gameCompleted = false,
         secretFinalCompleted = false, gameStarted = false, travelling = false;
    int finalCutSceneIndex = 0;

    // Switches only the debug messages; warnings and errors are logged either way.
    bool logEnabled = false;

    static void Describe(engine::TypeDescriber<GameManager>& f);

    void Awake() override;

    // ---- Settings
    void Initialize();
    // More than a getter: it reads the store again, overwrites the field and applies the setting
    // where the engine needs it, so a change made to the field alone is lost.
    int GetSettingsValue(CheckBoxType type);
    float GetSettingsValue(SliderType type);
    void SetSettingsValue(CheckBoxType type, int value);
    void SetSettingsValue(SliderType type, float value);
    void OnChangeSelectedGameMode(int mode);
    void OnChangeSelectedHintType(int type);
    // Applies selectedLanguage, which must be set beforehand; true also fades to the menu scene.
    void OnSelectLanguage(bool reloadScene);
    void SelectCurrentLanguageByName(const std::string& name);
    const GameModeData* GetGameModeData(GameMode mode) const;
    void DeletePrefs();
    void SetGameCompleted();
    // The localisation name of a language code; empty outside 1 to 7.
    static std::string_view LanguageName(int code);

    // ---- Scenes
    int GetSceneID(GameScene scene) const;
    GameScene GetScene(int sceneNumber) const;
    GameScene CurrentScene() const;
    void OnChangeGameplayScene(int sceneNumber, float fadeOutTime);
    void OnMenuSceneLoaded();
    void OnMenuSceneFinished() {}
    void OnGameplaySceneLoaded();
    void OnGameplaySceneFinished();
    int GetCutSceneBySomeCriteria(int previousScene, int targetScene);

    // ---- Run
    void LoadGameScene();
    int currentLifes() const { return totalLifeAmount - usedLifesAmount; }
    int GetCurrentGamePoints() const;
    void OnPlayerCatched();
    void OnGameOver();
    void OnCompleteGame();
    void OnStartTutorial();
    void OnFinishTutorial();
    void OnFinishSceneTutorial();
    void OnEndMusicMenu();
    void OnClickChapterOne();
    void OnClickChapterTwo();
    void OpenRateURL();

private:
    void ApplyLanguage();
};

}  // namespace game
