#pragma once
// The include rules of the source tree, checked by reading every header and source
// file: each layer includes only what lies at or below it.
//
//   engine/             engine/ only
//   sdk/                engine/ and sdk/
//   v-liveops-modules/  engine/, sdk/ and v-liveops-modules/
//   game/               engine/, v-liveops-modules/ and the game's own folders; never
//                       sdk/, except the cloud initialiser, which the game's design has
//                       call the cloud SDK itself; outside game/Flow/ never the level
//                       controller's header (props and actors report through
//                       Flow/GameplayReport.h)
//
// Only quoted includes are read (library headers come in with angle brackets).
#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct Violation {
    std::string file;  // relative to the checked root, with '/' separators
    int line = 0;
    std::string include;
    std::string rule;

    std::string Text() const { return file + ":" + std::to_string(line) + ": includes \"" + include + "\": " + rule; }
};

// Every rule broken under `root`, sorted by file and line.
std::vector<Violation> CheckTree(const std::filesystem::path& root);

}  // namespace layering
