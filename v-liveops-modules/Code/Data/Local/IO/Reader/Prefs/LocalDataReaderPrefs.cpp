/*
 * Loads a record from preference text, with no deciphering step. Text that does not parse is
 * copied to a second entry and the original is deleted, so a later save under the module name does
 * not write over it.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Prefs/LocalDataReaderPrefs.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataReaderPrefs)

std::shared_ptr<LocalSaveData> LocalDataReaderPrefs::Load(std::string_view fileNameOrKey) {
    if (!IsValidModuleName(fileNameOrKey)) {
        engine::Log::Error("Save module name is not valid: \"" + std::string(fileNameOrKey.substr(0, 64)) + "\"");
        return Failed();
    }
    // No entry means nothing was saved under this name; it fails without a log entry.
    if (!engine::PlayerPrefs::HasKey(fileNameOrKey)) return Failed();
    std::string text = engine::PlayerPrefs::GetString(fileNameOrKey);
    RecordRead read = RecordFromJsonText(text, "preference " + std::string(fileNameOrKey));
    if (!read) {
        std::string aside = std::string(fileNameOrKey) + ".unreadable";
        // The order matters: the original is deleted only once the copy is stored, so a failed
        // copy loses nothing. The dot in "shop.unreadable" is not allowed in module names, so the
        // copy cannot clash with a module's entry.
        bool moved = engine::PlayerPrefs::SetString(aside, text) && engine::PlayerPrefs::DeleteKey(fileNameOrKey);
        engine::Log::Error("Error converting data to JSON " + read.error +
                           (moved ? "; kept as preference " + aside : std::string("; could not be moved aside")));
        return Failed();
    }
    return Completed(std::move(read.record));
}

}  // namespace liveops
