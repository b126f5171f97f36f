#pragma once
// The bake cache: a baked graph is stored as `<folder>/<name>.navmesh` together with
// the hash of the input it was baked from. Loading with the same input reads the file
// (no bake); a changed input, a missing file or a damaged one bakes again and rewrites
// the file atomically. The default folder lies next to the executable, so a level
// pays the bake once per build, not at every load.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavMesh.h"

namespace engine {

struct NavCacheResult {
    std::shared_ptr<NavMesh> mesh;  // null when the bake failed
    bool fromCache = false;
    std::string error;  // why the bake failed; a cache that could not be written is only logged
    explicit operator bool() const { return mesh != nullptr; }
};

// `name` must be a plain file name (letters, digits, '-', '_', '.'); anything else
// fails without touching the disk.
[[nodiscard]] NavCacheResult LoadOrBakeNavMesh(const std::filesystem::path& folder, std::string_view name,
                                               const NavMeshBuildInput& input, const NavBuildSettings& settings = {});

// `navcache/` beside the running executable.
std::filesystem::path DefaultNavCacheFolder();

}  // namespace engine
