#pragma once
// The script language of the headless driver: parsing and event matching.
//
// One command per line; blank lines are ignored; `#` outside double quotes starts a
// comment that runs to the end of the line. Words are separated by spaces or tabs; a
// double-quoted part keeps its spaces and `#` (`\"` and `\\` escape inside quotes), and
// may sit inside a word (`text="Who is there?"`).
//
//   wait SECONDS                                   SECONDS ≥ 0
//   wait-until EVENT [FIELD=VALUE ...] [timeout SECONDS]   timeout 30 s by default
//   click UI_EVENT_KEY          press OBJECT_NAME          slide OBJECT_NAME VALUE
//   hold UI_EVENT_KEY SECONDS   joystick X Y SECONDS       look DX DY
//   key NAME                    pref int|float|string KEY VALUE
//   ads loaded|reward|fail [WORD ...]              screenshot FILE        quit
//
// Carrying the commands out belongs to the driver; this file only reads and matches.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

inline constexpr double kDefaultWaitUntilTimeout = 30.0;

struct FieldMatch {
    std::string field;  // a dotted path: "params.mode", "at.0"
    std::string value;
};

struct Wait {
    double seconds = 0;
};
struct WaitUntil {
    std::string event;
    std::vector<FieldMatch> fields;
    double timeout = kDefaultWaitUntilTimeout;
};
struct Click {
    std::string key;
};
struct Press {
    std::string object;
};
struct Slide {
    std::string object;
    double value = 0;
};
struct Hold {
    std::string key;
    double seconds = 0;
};
struct Joystick {
    double x = 0, y = 0, seconds = 0;
};
struct Look {
    double dx = 0, dy = 0;
};
struct Key {
    std::string name;
};
struct Type {
    std::string text;  // typed into the open on-screen keyboard, then submitted
};
struct Pref {
    std::string key;
    std::variant<int, float, std::string> value;  // as the preferences store keeps them
};
struct Ads {
    std::string action;              // "loaded", "reward" or "fail"
    std::vector<std::string> words;  // the words after the action, for the ad network
};
struct Screenshot {
    std::string file;
};
struct Quit {};

using CommandBody = std::variant<Wait, WaitUntil, Click, Press, Slide, Hold, Joystick, Look, Key, Type, Pref, Ads,
                                 Screenshot, Quit>;

struct Command {
    int line = 0;  // 1-based line of the script
    CommandBody body;
};

struct ScriptError {
    int line = 0;  // 1-based; 0 when the script could not be read at all
    std::string message;
    // "line N: message" (or just the message for line 0).
    std::string ToString() const;
};

struct Script {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;  // every malformed line, in line order
    bool ok() const { return errors.empty(); }
};

// Parses a whole script. Every line is checked; the commands of the valid lines are
// kept even when other lines are wrong, but a script with errors must not be run.
Script ParseScript(std::string_view text);
// Reads and parses the file at `path`; an unreadable file is one error on line 0.
Script LoadScript(const std::string& path);

// True when trace `line` is event `waitUntil.event` and carries every field match:
// the field (a dotted path through objects, or an index into an array) must exist;
// when both it and VALUE are numbers they compare as numbers (within a millionth,
// relative), otherwise as strings (a JSON string by its text, anything else by its
// compact JSON form, so `true`, `null`).
bool Matches(const WaitUntil& waitUntil, const nlohmann::ordered_json& line);

}  // namespace app
