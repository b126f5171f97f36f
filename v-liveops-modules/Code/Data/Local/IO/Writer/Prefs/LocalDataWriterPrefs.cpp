/*
 * Saves a record as JSON text in the preferences, without enciphering it. LocalDataReaderPrefs
 * reads the same entry back.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Prefs/LocalDataWriterPrefs.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataWriterPrefs)

bool LocalDataWriterPrefs::Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) {
    // The same name rule as for files, checked directly because no path is built here.
    if (!IsValidModuleName(fileNameOrKey)) {
        engine::Log::Error("Save module name is not valid: \"" + std::string(fileNameOrKey.substr(0, 64)) + "\"");
        return Failed();
    }
    if (!engine::PlayerPrefs::SetString(fileNameOrKey, RecordToJsonText(dataToSave, true))) return Failed();
    return Completed();
}

}  // namespace liveops
