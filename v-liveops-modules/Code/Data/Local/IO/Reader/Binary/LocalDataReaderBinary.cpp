/*
 * Loads a record by turning the name into a path, reading the whole file and decoding its bytes. A
 * failure at any step leaves through Failed, so the caller gets null and the event is raised.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Binary/LocalDataReaderBinary.h"

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/IO/LocalDataStorage.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataReaderBinary)

std::shared_ptr<LocalSaveData> LocalDataReaderBinary::Load(std::string_view fileNameOrKey) {
    auto path = ModuleFilePath(fileNameOrKey, EXTENSION);
    if (!path) return Failed();
    engine::FileContents contents = engine::ReadWholeFile(*path);
    // A missing file is normal before the first save, so it fails without a log entry.
    if (contents.error == engine::ReadError::NotFound) return Failed();
    if (!contents) {
        engine::Log::Error("Error reading save file: " + contents.message);
        return Failed();
    }
    BinaryRead read = RecordFromBinary(contents.bytes);
    if (!read) {
        // No log call is needed here, as MoveAsideUnreadable logs the reason itself.
        MoveAsideUnreadable(*path, read.error);
        return Failed();
    }
    return Completed(std::move(read.record));
}

}  // namespace liveops
