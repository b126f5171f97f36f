/*
 * Loads a record by reading the file, deciphering the text if asked and parsing it as JSON. Only a
 * text that fails to parse gets its file moved aside; a read error, an empty file or a missing key
 * leaves the file where it is.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/LocalDataStorage.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataReaderJSON)

std::shared_ptr<LocalSaveData> LocalDataReaderJSON::Load(std::string_view fileNameOrKey) {
    auto path = ModuleFilePath(fileNameOrKey, EXTENSION);
    if (!path) return Failed();
    engine::FileContents contents = engine::ReadWholeFile(*path);
    if (contents.error == engine::ReadError::NotFound) return Failed();
    if (!contents) {
        engine::Log::Error("Error reading save file: " + contents.message);
        return Failed();
    }
    std::string text = std::move(contents.bytes);
    if (text.empty()) {
        engine::Log::Debug("Save file " + path->filename().string() + " is empty");
        return Failed();
    }
    if (encrypt) {
        // This check must come before the parse: without the key the text would stay enciphered,
        // fail as JSON and have its file moved aside.
        if (CriptoSaveLoad::KeyUnavailable()) {
            // Not a damaged file: it may read well once the key is back. Leave it alone.
            engine::Log::Error("Save file " + path->filename().string() + " is not read: the save-file key is not available");
            return Failed();
        }
        // When deciphering fails the text is kept unchanged, so a file saved as plain JSON still
        // loads with encrypt on.
        if (auto plain = CriptoSaveLoad::TryDecrypt(text)) text = std::move(*plain);
    }
    RecordRead read = GetDataFromJSON(text, fileNameOrKey);
    if (!read) {
        engine::Log::Debug("Error converting data to JSON " + read.error);
        // The reason passed on is a fixed phrase; the parser's own error goes to the debug log
        // above.
        MoveAsideUnreadable(*path, "not a valid save record");
        return Failed();
    }
    return Completed(std::move(read.record));
}

// Virtual, so a derived reader can change the parsing while Load keeps the file handling. The
// second argument names the source: module "shop" is passed as "shop.json".
RecordRead LocalDataReaderJSON::GetDataFromJSON(std::string_view json, std::string_view moduleName) {
    return RecordFromJsonText(json, std::string(moduleName) + std::string(EXTENSION));
}

}  // namespace liveops
