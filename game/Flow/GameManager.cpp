/*
 * Keeps settings, run state and scene conversions in one object that survives scene loads. Awake
 * calls Initialize, which loads settings through the GetSettingsValue overloads; these read an
 * entry into its field and apply it, while the SetSettingsValue overloads store, cache and apply a
 * new value. LoadGameScene resets the run, the OnPlayer and OnGame methods change it, and the
 * scene hooks pass arrivals and departures on to the level and music controllers. Other components
 * are fetched through their instance references at each call, so a scene may lack some of them.
 */
#include "Flow/GameManager.h"

#include "Actors/RodBehaviour.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/AnalyticsManager.h"
#include "Flow/AppRating.h"
#include "Flow/GamePlayController.h"
#include "Flow/GameUIManager.h"
#include "Flow/MusicManager.h"
#include "Flow/TransitionManager.h"
#include "Flow/TutorialController.h"
#include "World/HintsWindowController.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzlesManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/i18n/Localization.h"

namespace game {

using engine::PlayerPrefs;

void GameModeData::Describe(engine::RecordDescriber<GameModeData>& f) {
    f.field("mode", &GameModeData::mode);
    f.field("rules", &GameModeData::rules);
}

void BetweenCutScene::Describe(engine::RecordDescriber<BetweenCutScene>& f) {
    f.field("loadSceneAfterCutscene", &BetweenCutScene::loadSceneAfterCutscene);
    f.field("cutSceneID", &BetweenCutScene::cutSceneID);
    f.field("completed", &BetweenCutScene::completed);
}

void GameManager::Describe(engine::TypeDescriber<GameManager>& f) {
    // Kept across loads: a second copy would hold a second, diverging run.
    f.instance(&GameManager::instance, engine::InstancePolicy::KeepFirst);
    f.field("gameModes", &GameManager::gameModes);
    f.field("cutScenes", &GameManager::cutScenes);
    f.field("chapter_one_gplay", &GameManager::chapter_one_gplay);
    f.field("chapter_two_gplay", &GameManager::chapter_two_gplay);
    f.field("logEnabled", &GameManager::logEnabled);
    f.method("DeletePrefs", &GameManager::DeletePrefs);
    f.method("SetGameCompleted", &GameManager::SetGameCompleted);
    f.method("OnClickChapterOne", &GameManager::OnClickChapterOne);
    f.method("OnClickChapterTwo", &GameManager::OnClickChapterTwo);
    f.method("OpenRateURL", &GameManager::OpenRateURL);
}

void GameManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (logEnabled) engine::Log::Debug("Game Manager inicializado!");
    // The settings are loaded before a possible jump to the splash scene, so they are already in
    // place when that scene starts.
    Initialize();
    // Started in a scene other than the boot scenes: go through the splash first.
    if (!TransitionManager::instance) engine::World::Current().LoadScene(kSplashScene);
}

// ---- Settings --------------------------------------------------------------------------

void GameManager::Initialize() {
    selectedGameMode = static_cast<GameMode>(PlayerPrefs::GetInt(selectedGameModeKey, 0));
    // A stored hint type that is no hint type is ignored.
    const int hintType = PlayerPrefs::GetInt(selectedHintTypeKey, 1);
    // Only 0 selects ITEM. A missing entry reads as 1 and so gives PUZLE, as does a number such as
    // 7.
    selectedHintType = hintType == 0 ? HintType::ITEM : HintType::PUZLE;
    // The calls are made for their effect, filling the fields and applying the values, and the
    // results are dropped.
    GetSettingsValue(CheckBoxType::BLOOD);
    GetSettingsValue(CheckBoxType::GRAPHICS_QUALITY);
    GetSettingsValue(CheckBoxType::LIGHT_EFFECTS);
    GetSettingsValue(CheckBoxType::TUTORIAL);
    GetSettingsValue(CheckBoxType::LANGUAGE);
    GetSettingsValue(CheckBoxType::SUBTITLES);
    GetSettingsValue(SliderType::INTERFACE);
    GetSettingsValue(SliderType::MUSIC);
    GetSettingsValue(SliderType::SOUND);
    GetSettingsValue(SliderType::SENSIBILITY);
}

// Returns the raw stored number while the on/off fields are true only for exactly 1: a stored 2
// returns 2 and leaves the flag false. A missing entry takes the default given in its case.
int GameManager::GetSettingsValue(CheckBoxType type) {
    switch (type) {
        case CheckBoxType::TUTORIAL: {
            int v = PlayerPrefs::GetInt(tutorialEnabledKey, 1);
            tutorialEnabled = v == 1;
            return v;
        }
        case CheckBoxType::BLOOD: {
            int v = PlayerPrefs::GetInt(bloodEnabledKey, 1);
            bloodEnabled = v == 1;
            return v;
        }
        case CheckBoxType::LIGHT_EFFECTS: {
            int v = PlayerPrefs::GetInt(lightEffectsEnabledKey, 0);
            lightEffectsEnabled = v == 1;
            return v;
        }
        case CheckBoxType::GRAPHICS_QUALITY:
            selectedGraphics = PlayerPrefs::GetInt(graphicsQualityKey, 2);
            // Applied on reading as well as on setting, so the stored quality takes effect at
            // start-up.
            engine::Application::Current().SetQualityLevel(selectedGraphics);
            return selectedGraphics;
        case CheckBoxType::LANGUAGE:
            // A stored code that names no language is ignored like a missing one.
            if (const int stored = PlayerPrefs::GetInt(selectedLanguageKey, 0);
                PlayerPrefs::HasKey(selectedLanguageKey) && !LanguageName(stored).empty()) {
                // A valid stored code is applied with false, because reading the settings must not
                // fade to the menu scene as choosing a language does.
                selectedLanguage = stored;
                OnSelectLanguage(false);
            } else {
                // The localisation keeps its own choice; the code is neither stored nor applied.
                SelectCurrentLanguageByName(engine::Localization::Current().CurrentLanguage());
            }
            return selectedLanguage;
        case CheckBoxType::SUBTITLES: {
            int v = PlayerPrefs::GetInt(subtitlesKey, 1);
            subtitlesEnabled = v == 1;
            return v;
        }
    }
    return 0;
}

float GameManager::GetSettingsValue(SliderType type) {
    switch (type) {
        case SliderType::MUSIC:
            musicVolume = PlayerPrefs::GetFloat(musicVolumeKey, 0.5f);
            engine::World::Current().Service<engine::AudioService>().SetPlaylistMasterVolume(musicVolume);
            return musicVolume;
        case SliderType::SOUND:
            soundVolume = PlayerPrefs::GetFloat(soundVolumeKey, 0.5f);
            engine::World::Current().Service<engine::AudioService>().SetMasterVolume(soundVolume);
            return soundVolume;
        case SliderType::SENSIBILITY:
            sensibility = PlayerPrefs::GetFloat(sensibilityKey, 15.f);
            if (auto* look = SimpleSmoothMouseLook::instance.get()) look->UpdateSensibility();
            return sensibility;
        case SliderType::INTERFACE:
            interfaceTransparency = PlayerPrefs::GetFloat(transparencyKey, 0.f);
            if (auto* hud = GameUIManager::instance.get()) hud->OnUpdateInterface();
            return interfaceTransparency;
        case SliderType::JOYSTICK:
            // Initialize does not read this slider, so the field keeps its initial 0.75 until this
            // case runs or a new size is set.
            joystick_size = PlayerPrefs::GetFloat(joystickKey, 0.75f);
            if (auto* hud = GameUIManager::instance.get()) hud->UpdateJoystickSize();
            return joystick_size;
    }
    return 0.f;
}

// Writes the entry and the field together, so a later GetSettingsValue gives the same result. The
// on/off fields use the same comparison with 1 as the reading side.
void GameManager::SetSettingsValue(CheckBoxType type, int value) {
    switch (type) {
        case CheckBoxType::TUTORIAL:
            PlayerPrefs::SetInt(tutorialEnabledKey, value);
            tutorialEnabled = value == 1;
            break;
        case CheckBoxType::BLOOD:
            PlayerPrefs::SetInt(bloodEnabledKey, value);
            bloodEnabled = value == 1;
            break;
        case CheckBoxType::LIGHT_EFFECTS:
            PlayerPrefs::SetInt(lightEffectsEnabledKey, value);
            lightEffectsEnabled = value == 1;
            break;
        case CheckBoxType::SUBTITLES:
            PlayerPrefs::SetInt(subtitlesKey, value);
            subtitlesEnabled = value == 1;
            break;
        case CheckBoxType::GRAPHICS_QUALITY:
            PlayerPrefs::SetInt(graphicsQualityKey, value);
            selectedGraphics = value;
            engine::Application::Current().SetQualityLevel(value);
            break;
        case CheckBoxType::LANGUAGE:
            PlayerPrefs::SetInt(selectedLanguageKey, value);
            selectedLanguage = value;
            // Passing true fades to the menu scene after the language is switched.
            // selectedLanguage has to be set first, since OnSelectLanguage takes the code from
            // that field.
            OnSelectLanguage(true);
            if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnChangeLanguage();
            break;
    }
}

// The field is updated before the look component or the HUD is told, because those calls carry no
// value. The two audio volumes are handed over directly.
void GameManager::SetSettingsValue(SliderType type, float value) {
    switch (type) {
        case SliderType::MUSIC:
            PlayerPrefs::SetFloat(musicVolumeKey, value);
            musicVolume = value;
            engine::World::Current().Service<engine::AudioService>().SetPlaylistMasterVolume(value);
            break;
        case SliderType::SOUND:
            PlayerPrefs::SetFloat(soundVolumeKey, value);
            soundVolume = value;
            engine::World::Current().Service<engine::AudioService>().SetMasterVolume(value);
            break;
        case SliderType::SENSIBILITY:
            sensibility = value;
            PlayerPrefs::SetFloat(sensibilityKey, value);
            if (auto* look = SimpleSmoothMouseLook::instance.get()) look->UpdateSensibility();
            break;
        case SliderType::INTERFACE:
            PlayerPrefs::SetFloat(transparencyKey, value);
            interfaceTransparency = value;
            if (auto* hud = GameUIManager::instance.get()) hud->OnUpdateInterface();
            break;
        case SliderType::JOYSTICK:
            joystick_size = value;
            PlayerPrefs::SetFloat(joystickKey, value);
            if (auto* hud = GameUIManager::instance.get()) hud->UpdateJoystickSize();
            break;
    }
}

void GameManager::OnChangeSelectedGameMode(int mode) {
    selectedGameMode = static_cast<GameMode>(mode);
    PlayerPrefs::SetInt(selectedGameModeKey, mode);
}

void GameManager::OnChangeSelectedHintType(int type) {
    selectedHintType = static_cast<HintType>(type);
    PlayerPrefs::SetInt(selectedHintTypeKey, type);
}

std::string_view GameManager::LanguageName(int code) {
    static constexpr std::string_view names[] = {"English", "Spanish", "Russian", "Portuguese",
                                                 "German",  "Chinese", "French"};
    // Codes count from 1 and the array from 0: code 1 gives names[0], "English", and code 7 gives
    // names[6], "French". Code 0, the default for a missing entry, gives the empty name that
    // callers test for.
    if (code < 1 || code > 7) return {};
    return names[code - 1];
}

void GameManager::SelectCurrentLanguageByName(const std::string& name) {
    // Code 1 stays in place when no name matches, so an unlisted language is shown as English;
    // "German" matches at code 5. Only the field changes, not the store or the localisation.
    selectedLanguage = 1;
    for (int code = 1; code <= 7; ++code)
        if (LanguageName(code) == name) selectedLanguage = code;
}

void GameManager::OnSelectLanguage(bool reloadScene) {
    std::string_view name = LanguageName(selectedLanguage);
    // A code without a name leaves the localisation's language as it is, but a requested reload
    // still takes place.
    if (!name.empty()) engine::Localization::Current().SetCurrentLanguage(std::string(name));
    if (reloadScene) {
        if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(kMenuScene, 0.5f);
    }
}

// The result points into gameModes, so it must not be kept across a change to that vector. It is
// null when no entry has the mode, and callers have to test for that.
const GameModeData* GameManager::GetGameModeData(GameMode mode) const {
    for (const auto& data : gameModes)
        if (data.mode == mode) return &data;
    return nullptr;
}

// Fields already loaded keep their values until they are read again; only the stored entries go.
void GameManager::DeletePrefs() {
    // Only the game's own entries: the save data's preference back-end and the stored
    // keys share the store and stay.
    for (std::string_view key : kOwnPrefKeys) PlayerPrefs::DeleteKey(key);
}

// Sets the lasting marker only. The run's gameCompleted flag is not touched, unlike in
// OnCompleteGame.
void GameManager::SetGameCompleted() { PlayerPrefs::SetInt(gameCompletedKey, 1); }

// ---- Scenes ----------------------------------------------------------------------------

int GameManager::GetSceneID(GameScene scene) const {
    int value = static_cast<int>(scene);
    // Scene numbers are the enum value plus 2, so values 0 to 8 become scenes 2 to 10. Anything
    // else is logged and gives -1, which callers must not load.
    if (value < 0 || value > 8) {
        engine::Log::Error("No se ha encontrado la escena para cargar...");
        return -1;
    }
    return value + 2;
}

GameScene GameManager::GetScene(int sceneNumber) const {
    // Undoes the offset of 2 for scenes 4 to 10: scene 5 gives value 3. Every other number, 3
    // included, gives BARRIO.
    if (sceneNumber >= 4 && sceneNumber <= 10) return static_cast<GameScene>(sceneNumber - 2);
    return GameScene::BARRIO;
}

GameScene GameManager::CurrentScene() const {
    int active = engine::World::Current().activeScene().buildIndex;
    // The range starts at 3 here and the fallback is MENU, unlike in GetScene: scene 3 gives value
    // 1, while scene 2 or 11 counts as the menu.
    if (active >= 3 && active <= 10) return static_cast<GameScene>(active - 2);
    return GameScene::MENU;
}

void GameManager::OnChangeGameplayScene(int sceneNumber, float fadeOutTime) {
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(sceneNumber, fadeOutTime);
}

void GameManager::OnMenuSceneLoaded() {
    auto* tm = TransitionManager::instance.get();
    // The reset runs only when previousScene is above 2. Coming from a lower scene, or without a
    // transition manager, the data stays and only the music manager is told.
    if (tm && tm->previousScene > 2) {
        if (auto* tutorial = TutorialController::instance.get()) tutorial->ResetData();
        if (auto* items = InteractableItemsManager::instance.get()) items->ResetData();
        if (auto* hints = HintsWindowController::instance.get()) hints->ResetData();
        if (auto* puzles = PuzlesManager::instance.get()) puzles->ResetData();
        if (auto* look = SimpleSmoothMouseLook::instance.get()) look->gameObject().SetActive(false);
    }
    if (auto* music = MusicManager::instance.get()) music->OnMenuSceneLoaded();
}

void GameManager::OnGameplaySceneLoaded() {
    // The level controller still sees the flags of the scene that was left.
    if (auto* level = GamePlayController::instance.get()) level->OnInitializeGameplay();
    // Both flags last for one gameplay scene. If playerCatched stayed true, OnPlayerCatched would
    // ignore the next catch and no life would be counted.
    playerGotHit = false;
    playerCatched = false;
    if (!gameCompleted)
        if (auto* music = MusicManager::instance.get()) music->OnGamePlaySceneLoaded();
}

void GameManager::OnGameplaySceneFinished() {
    if (auto* level = GamePlayController::instance.get()) level->OnCloseGameplayScene();
    if (auto* music = MusicManager::instance.get()) music->OnGamePlaySceneClosed();
}

// Picks the cut-scene due before targetScene, or returns -1 when there is none. The choice is not
// marked as completed here, so the same id comes back until that flag is set elsewhere.
int GameManager::GetCutSceneBySomeCriteria(int /*previousScene*/, int targetScene) {
    const int points = GetCurrentGamePoints();
    // Returns a pointer to the stored entry, not a copy, so that the target scene written below
    // reaches cutScenes.
    auto find = [&](int id) -> BetweenCutScene* {
        for (auto& c : cutScenes)
            if (c.cutSceneID == id) return &c;
        return nullptr;
    };
    BetweenCutScene* chosen = nullptr;
    // The ids are tried in order with thresholds of 1, 3 and 5 points, and the first unfinished
    // one wins. With 3 points, id 0 is chosen while it is unfinished, and id 1 once it is
    // completed. An id missing from the list is passed over.
    if (auto* c = find(0); points >= 1 && c && !c->completed) {
        chosen = c;
        if (logEnabled) engine::Log::Debug("Load cutscene 1");
    } else if (auto* c1 = find(1); points >= 3 && c1 && !c1->completed) {
        chosen = c1;
        if (logEnabled) engine::Log::Debug("Load cutscene 2");
    } else if (auto* c2 = find(2); points >= 5 && c2 && !c2->completed) {
        chosen = c2;
        if (logEnabled) engine::Log::Debug("Load cutscene 3");
    }
    if (!chosen) return -1;
    // Remembers where play continues after the cut-scene, converted by GetScene, so a target of 3
    // is stored as BARRIO.
    chosen->loadSceneAfterCutscene = GetScene(targetScene);
    return chosen->cutSceneID;
}

// ---- Run -------------------------------------------------------------------------------

void GameManager::LoadGameScene() {
    // The fade's callback can run later, so it holds a Ref instead of a bare this and does nothing
    // if the manager is gone by then.
    engine::Ref<GameManager> self(this);
    engine::World::Current().Service<engine::AudioService>().FadePlaylistVolume(0.f, 1.f, [self] {
        if (self) self->OnEndMusicMenu();
    });
    if (auto* tm = TransitionManager::instance.get()) tm->FadeOut(kFirstLevelScene, 1.f);
    // The run state is reset at once, without waiting for either fade to end.
    usedLifesAmount = 0;
    gameover = playerCatched = gameCompleted = travelling = playerGotHit = secretFinalCompleted = false;
    gameStarted = true;
    // Clearing the marks lets GetCutSceneBySomeCriteria offer the cut-scenes again in the new run.
    for (auto& c : cutScenes) c.completed = false;
    // A catch in the neighbourhood belongs to the run it happened in.
    if (auto* rod = RodBehaviour::instance.get()) rod->trappedPlayerOnBarrio = false;
}

// One point for each completed puzzle in the list, so the result runs from 0 to 6, and 0 without a
// PuzlesManager. It is recomputed on each call, with no separate score to keep in step.
int GameManager::GetCurrentGamePoints() const {
    auto* puzles = PuzlesManager::instance.get();
    if (!puzles) return 0;
    int points = 0;
    for (PuzleName p : {PuzleName::ACCEDER_CASA_ARBOL, PuzleName::ACCEDER_CARAVANA_CIRCO, PuzleName::COMPLETAR_CARRERA,
                        PuzleName::CAMBIAR_VIAS, PuzleName::CONVENCER_CHARLIE, PuzleName::CONVENCER_LISS})
        if (puzles->IsCompleted(p)) ++points;
    return points;
}

void GameManager::OnPlayerCatched() {
    // Further reports of the same catch stop here, so it costs at most one life.
    // OnGameplaySceneLoaded and LoadGameScene clear the flag.
    if (playerCatched) return;
    playerCatched = true;
    // A catch in BARRIO sets the flag but uses no life and sends no analytics event.
    if (CurrentScene() != GameScene::BARRIO) {
        if (logEnabled) engine::Log::Debug("A life used!");
        // Counted before analytics is told, so currentLifes already shows the loss there: with 3
        // lives, the first catch leaves 2.
        ++usedLifesAmount;
        if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnDayOver();
    }
}

void GameManager::OnGameOver() {
    // Analytics is told while gameover is still false.
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnGameOver();
    gameover = true;
}

void GameManager::OnCompleteGame() {
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnCompleteGame();
    gameCompleted = true;
    // The marker outlives the run: LoadGameScene clears the gameCompleted field but leaves this
    // entry stored.
    PlayerPrefs::SetInt(gameCompletedKey, 1);
    finalCutSceneIndex = 0;
}

void GameManager::OnStartTutorial() {
    // The tutorial needs its setting on, and is skipped after the game is completed or while
    // playerCatched is still set from a catch.
    if (!tutorialEnabled || gameCompleted || playerCatched) return;
    if (auto* level = GamePlayController::instance.get()) level->OnStartTutorial();
}

void GameManager::OnFinishTutorial() {
    PlayerPrefs::SetInt(tutorialCompletedKey, 1);
    if (auto* level = GamePlayController::instance.get()) level->OnFinishTutorial();
    // Goes through the setter so that both the stored entry and the field turn off;
    // OnStartTutorial then returns early until the player turns the setting on again.
    SetSettingsValue(CheckBoxType::TUTORIAL, 0);
}

void GameManager::OnFinishSceneTutorial() {
    if (auto* level = GamePlayController::instance.get()) level->OnFinishSceneTutorial();
}

// Called from the playlist fade that LoadGameScene starts, so the music manager learns of the
// closed menu through that callback and not directly from the Play request.
void GameManager::OnEndMusicMenu() {
    if (auto* music = MusicManager::instance.get()) music->OnSceneMenuClosed();
}

void GameManager::OnClickChapterOne() {
    engine::Application::Current().OpenURL(chapter_one_gplay);
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnClickNV1("Android");
}

void GameManager::OnClickChapterTwo() {
    engine::Application::Current().OpenURL(chapter_two_gplay);
    if (auto* analytics = AnalyticsManager::instance.get()) analytics->OnClickNV2("Android");
}

// The review prompt belongs to a component that a scene may not have; then a warning is logged and
// nothing opens.
void GameManager::OpenRateURL() {
    if (auto* rating = AppRating::instance.get()) rating->RateAndReview();
    else engine::Log::Warning("No review prompt in this scene");
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::GameManager)
