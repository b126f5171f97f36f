/*
 * Saves a record by turning it into JSON text, enciphering it if asked, reporting whether it
 * changed and writing it out. The last text written for each module is kept in prevJson_ for that
 * comparison. The file is written even when the text is unchanged.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/PlayerPrefs.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/LocalDataStorage.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataWriterJson)

void LocalDataWriterJson::Awake() { RemoveLeftoverSaveTemporaries(); }

bool LocalDataWriterJson::Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) {
    RemoveLeftoverSaveTemporaries();
    // Checks the name before any work is done and before OnIsDirty is raised; SaveJson builds the
    // path again for itself.
    if (!ModuleFilePath(fileNameOrKey, EXTENSION)) return Failed();
    std::string text = RecordToJsonText(dataToSave, true);
    if (encrypt) {
        auto cipher = CriptoSaveLoad::TryEncrypt(text);
        // A failed encryption ends the save; the plain text is never written in its place.
        if (!cipher) return Failed();
        text = std::move(*cipher);
    }
    auto prev = prevJson_.find(fileNameOrKey);
    // Raised before the write, on the text as it will be stored. The first save of a module in a
    // run counts as dirty because there is nothing to compare with.
    onIsDirty_.Invoke(prev == prevJson_.end() || prev->second != text);
    if (!SaveJson(text, fileNameOrKey)) return Failed();
    // Recorded only after a successful write, so after a failed save the next one is still
    // compared with what was last written.
    prevJson_[std::string(fileNameOrKey)] = std::move(text);
    return Completed();
}

bool LocalDataWriterJson::SaveJson(std::string_view text, std::string_view name) {
    auto path = ModuleFilePath(name, EXTENSION);
    if (!path) return false;
    engine::FileStatus status = engine::WriteFileAtomically(*path, text);
    if (!status) {
        engine::Log::Error("Error writing save file: " + status.error);
        return false;
    }
    // The marker is a durable preference write (a disk sync): only when it changes.
    if (engine::PlayerPrefs::GetInt(kDontCheckLegacyData, 0) != 1) engine::PlayerPrefs::SetInt(kDontCheckLegacyData, 1);
    return true;
}

}  // namespace liveops
