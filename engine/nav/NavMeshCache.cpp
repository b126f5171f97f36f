/*
 * Returns a navigation mesh from disk when the stored file still matches the input, and from a
 * fresh bake otherwise. The input is hashed first, and a file counts only if it loads and carries
 * that hash; failing that, control falls through to the build, whose result is then stored. A
 * failed read or write is logged, while a bad name or failed build is returned as an error.
 */
#include "engine/nav/NavMeshCache.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/DataFolder.h"

namespace engine {

NavCacheResult LoadOrBakeNavMesh(const std::filesystem::path& folder, std::string_view name,
                                 const NavMeshBuildInput& input, const NavBuildSettings& settings) {
    NavCacheResult result;
    if (!IsValidFileName(name)) {
        result.error = "navigation cache name \"" + std::string(name) + "\" is not a plain file name";
        return result;
    }
    const auto file = folder / (std::string(name) + ".navmesh");
    const uint64_t hash = input.Hash(settings);
    if (auto bytes = ReadWholeFile(file)) {
        auto loaded = NavMesh::Load(bytes.bytes);
        // A file that loads but has another hash is merely stale, so it is rebaked without a
        // warning.
        if (loaded && loaded.mesh->sourceHash() == hash) {
            result.mesh = std::move(loaded.mesh);
            result.fromCache = true;
            return result;
        }
        if (!loaded) Log::Warning("Navigation cache " + file.string() + ": " + loaded.error + "; baking again");
    } else if (bytes.error == ReadError::Failed) {
        Log::Warning(bytes.message);
    }
    auto baked = NavMesh::Build(input, settings);
    if (!baked) {
        result.error = baked.error;
        return result;
    }
    // ec goes unchecked because a folder that could not be made shows up as a failed write below,
    // and the caller still gets the mesh.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (auto st = WriteFileAtomically(file, baked.mesh->Serialize()); !st)
        Log::Warning("Navigation cache not written: " + st.error);
    result.mesh = std::move(baked.mesh);
    return result;
}

std::filesystem::path DefaultNavCacheFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec) / "navcache";
    return exe.parent_path() / "navcache";
}

}  // namespace engine
