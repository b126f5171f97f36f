/*
 * Deletes a module from the places the JSON, binary and preference writers use, then checks that
 * nothing is left. One place failing does not stop the others from being tried.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Remover/Json/LocalDataRemoverJSON.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "v-liveops-modules/Code/Data/Local/IO/LocalDataStorage.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataRemoverJSON)

namespace {
// Must stay equal to the EXTENSION of the binary reader and writer, or their files would be
// missed.
constexpr std::string_view kBinaryExtension = ".varnholt";
}

bool LocalDataRemoverJSON::Erase(std::string_view fileNameOrKey) {
    auto json = ModuleFilePath(fileNameOrKey, EXTENSION);
    auto binary = ModuleFilePath(fileNameOrKey, kBinaryExtension);
    if (!json || !binary) {
        onRemoveDataFailed_.Invoke();
        return false;
    }
    // Both flags can end up true: if the JSON file goes but the binary one cannot be removed, the
    // result is false.
    bool removed = false, failed = false;
    for (const auto& file : {*json, *binary}) {
        std::error_code ec;
        // For a file that does not exist, remove returns false and leaves ec clear, so it counts
        // as neither removed nor failed.
        if (std::filesystem::remove(file, ec)) removed = true;
        else if (ec) {
            failed = true;
            engine::Log::Error("Save file " + file.filename().string() + " could not be removed: " + ec.message());
        }
    }
    if (engine::PlayerPrefs::HasKey(fileNameOrKey)) {
        if (engine::PlayerPrefs::DeleteKey(fileNameOrKey)) removed = true;
        else failed = true;
    }
    if (failed || HasStoredData(fileNameOrKey)) {
        onRemoveDataFailed_.Invoke();
        return false;
    }
    // With nothing stored at the start, the result is false and neither event is raised.
    if (removed) onRemoveDataCompleted_.Invoke();
    return removed;
}

bool LocalDataRemoverJSON::HasStoredData(std::string_view fileNameOrKey) {
    auto json = ModuleFilePath(fileNameOrKey, EXTENSION);
    auto binary = ModuleFilePath(fileNameOrKey, kBinaryExtension);
    if (!json || !binary) return false;  // no valid name: nothing can be stored under it
    std::error_code ec;
    return std::filesystem::exists(*json, ec) || std::filesystem::exists(*binary, ec) ||
           engine::PlayerPrefs::HasKey(fileNameOrKey);
}

}  // namespace liveops
