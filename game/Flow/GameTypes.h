/*
 * Fixes explicit numbers for scene kinds, modes, gameplay states and settings keys, next to the
 * plain scene numbers. Adding 2 to a GameScene value gives its scene number, so BARRIO (1) is
 * scene 3 and GAMEOVER1 (7) is scene 9.
 */
#pragma once
// The game's shared enums: scene kinds, modes, gameplay states and settings keys.
#include "engine/reflect/Enum.h"

namespace game {

// Scene number − 2.
enum class GameScene { MENU = 0, BARRIO = 1, CASETA = 2, BARRIONUEVO = 3, CENTRO_COMERCIAL = 4, CAMPING = 5,
                       ESTACION = 6, GAMEOVER1 = 7, CUTSCENES = 8 };
NIVALOR_ENUM(GameScene, MENU, BARRIO, CASETA, BARRIONUEVO, CENTRO_COMERCIAL, CAMPING, ESTACION, GAMEOVER1, CUTSCENES)

enum class GameMode { GHOST = 0, NORMAL = 1, HARD = 2, EXTREME = 3 };
NIVALOR_ENUM(GameMode, GHOST, NORMAL, HARD, EXTREME)

enum class GameplayState { Starting = 0, Playing = 1, Catched = 2, Ending = 3, GameOver = 4 };
NIVALOR_ENUM(GameplayState, Starting, Playing, Catched, Ending, GameOver)

enum class HintType { ITEM = 0, PUZLE = 1 };
NIVALOR_ENUM(HintType, ITEM, PUZLE)

enum class CheckBoxType { TUTORIAL = 0, BLOOD = 1, LIGHT_EFFECTS = 2, GRAPHICS_QUALITY = 3, LANGUAGE = 5, SUBTITLES = 6 };
// No entry has the value 4, so these numbers are not a dense range and cannot index an array sized
// by the number of entries.
NIVALOR_ENUM(CheckBoxType, TUTORIAL, BLOOD, LIGHT_EFFECTS, GRAPHICS_QUALITY, LANGUAGE, SUBTITLES)

enum class SliderType { MUSIC = 0, SOUND = 1, SENSIBILITY = 2, INTERFACE = 3, JOYSTICK = 4 };
NIVALOR_ENUM(SliderType, MUSIC, SOUND, SENSIBILITY, INTERFACE, JOYSTICK)

// Scene numbers.
inline constexpr int kSplashScene = 0;
// Scenes 0 and 1 come before the menu and have no GameScene value, as subtracting 2 would give a
// negative number.
inline constexpr int kConfigurationScene = 1;
inline constexpr int kMenuScene = 2;
inline constexpr int kFirstLevelScene = 3;
inline constexpr int kGameOverScene = 9;
inline constexpr int kCutScenesScene = 10;

}  // namespace game
