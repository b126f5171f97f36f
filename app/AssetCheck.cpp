/*
 * Checks the assets folder and sums up the result in one line. The faults come from the engine's
 * own scene, term and sound group loaders, while the file counts are made separately here by
 * listing folders, so a file can be counted and also be at fault.
 */
#include "app/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/i18n/TermCheck.h"
#include "engine/reflect/SceneLoader.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A folder that does not exist gives an empty list, so an absent optional folder counts as zero
// files.
std::vector<fs::path> JsonFiles(const fs::path& folder, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    if (recursive) {
        // The error code keeps the iterator from throwing: a listing error ends the loop with the
        // paths found so far.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") out.push_back(it->path());
    } else {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") out.push_back(it->path());
    }
    // Directory order is unspecified, so sorting makes the list the same on each machine.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

AssetCheckResult CheckAssets(const std::string& assetsDir) {
    const fs::path assets(assetsDir);
    AssetCheckResult result;
    result.errors = engine::CheckScenes(assets);

    const int scenes = static_cast<int>(JsonFiles(assets / "scenes", false).size());
    // The scenes folder is listed without its subfolders, so the developer scenes are counted here
    // and not twice.
    const int devScenes = static_cast<int>(JsonFiles(assets / "scenes" / "dev", false).size());
    const int prefabs = static_cast<int>(JsonFiles(assets / "prefabs", true).size());
    std::error_code ec;
    const int project = fs::is_regular_file(assets / "project.json", ec) ? 1 : 0;

    // Every term file against the terms the files, scenes, prefabs and code use.
    const std::vector<fs::path> terms = JsonFiles(assets / "i18n", false);
    result.errors += engine::CheckTerms(assets);

    // The sound groups through the loader the game uses, in a world of its own.
    int soundFiles = 0;
    // A missing groups file is not a fault. One that fails to load adds a single error, whatever
    // is wrong inside it.
    if (fs::is_regular_file(assets / "audio" / "groups.json", ec)) {
        soundFiles = 1;
        engine::World world;
        if (!world.Service<engine::AudioService>().LoadGroupsFromAssets(assetsDir)) ++result.errors;
    }

    // With 3 scenes, 1 developer scene, 4 prefabs, the project file, 2 term files and the sound
    // groups this is 12.
    result.files = scenes + devScenes + prefabs + project + static_cast<int>(terms.size()) + soundFiles;
    result.summary = "checked " + std::to_string(result.files) + " files (" + std::to_string(scenes) + " scenes, " +
                     std::to_string(devScenes) + " developer scenes, " + std::to_string(prefabs) + " prefabs, " +
                     std::to_string(project) + " project, " + std::to_string(terms.size()) + " term files, " +
                     std::to_string(soundFiles) + " sound group file): " + std::to_string(result.errors) +
                     (result.errors == 1 ? " error" : " errors");
    return result;
}

}  // namespace app
