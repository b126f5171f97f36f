/*
 * Walks the four layer folders under a root and lists the quoted includes that cross a layer
 * boundary. CheckTree reads .h and .cpp files line by line, QuotedInclude extracts the path, and
 * Broken judges it by the including file's folder and the spelling of the include; no include is
 * resolved on disk. Angle-bracket includes are passed over, and an empty result means no rule was
 * broken.
 */
#include "layering/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace layering {

namespace {

namespace fs = std::filesystem;

// The one game file allowed to call the cloud SDK directly.
constexpr std::string_view kCloudInitialiser = "game/Flow/FirebaseInitializer.";
constexpr std::string_view kLevelControllerHeader = "Flow/GamePlayController.h";

// substr shortens the count when `s` is shorter than the prefix, so a short string compares
// unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The quoted include on this line, or "".
std::string QuotedInclude(const std::string& line) {
    // Blanks are allowed before and after the '#', so an indented "#  include" is still found.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

// The rule `include` breaks in `file`, or "" when it is allowed.
std::string Broken(std::string_view file, std::string_view include) {
    const bool toEngine = StartsWith(include, "engine/");
    const bool toSdk = StartsWith(include, "sdk/");
    const bool toFramework = StartsWith(include, "v-liveops-modules/");
    const bool toGame = StartsWith(include, "Flow/") || StartsWith(include, "Actors/") ||
                        StartsWith(include, "World/") || StartsWith(include, "game/");
    if (StartsWith(file, "engine/")) {
        if (!toEngine) return "engine/ includes only engine/";
    } else if (StartsWith(file, "sdk/")) {
        if (!toEngine && !toSdk) return "sdk/ includes only engine/ and sdk/";
    } else if (StartsWith(file, "v-liveops-modules/")) {
        if (!toEngine && !toSdk && !toFramework)
            return "v-liveops-modules/ includes only engine/, sdk/ and v-liveops-modules/ (spelled in full)";
    } else if (StartsWith(file, "game/")) {
        // The constant ends in a dot, so it fits the initialiser's header and source but no longer
        // file name.
        if (toSdk && !StartsWith(file, kCloudInitialiser))
            return "the game reaches sdk/ only through the cloud initialiser";
        // toSdk can only be true here for the cloud initialiser, as other game files have already
        // returned above.
        if (!toEngine && !toSdk && !toFramework && !toGame)
            return "the game includes only engine/, v-liveops-modules/ and its own folders";
        if (include == kLevelControllerHeader && !StartsWith(file, "game/Flow/"))
            return "outside game/Flow/ report through Flow/GameplayReport.h, not the level controller's header";
    }
    return {};
}

}  // namespace

std::vector<Violation> CheckTree(const fs::path& root) {
    std::vector<Violation> found;
    for (const char* layer : {"engine", "sdk", "v-liveops-modules", "game"}) {
        const fs::path dir = root / layer;
        // A layer folder that does not exist is skipped, not reported.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            // Forward slashes on every platform, which the prefix tests in Broken depend on.
            const std::string rel = entry.path().lexically_relative(root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string include = QuotedInclude(line);
                if (include.empty()) continue;
                std::string rule = Broken(rel, include);
                if (!rule.empty()) found.push_back({rel, n, include, std::move(rule)});
            }
        }
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable.
    std::sort(found.begin(), found.end(),
              [](const Violation& a, const Violation& b) { return a.file != b.file ? a.file < b.file : a.line < b.line; });
    return found;
}

}  // namespace layering
