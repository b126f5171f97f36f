/*
 * Saves a record by encoding it to bytes and replacing the module's file in one atomic write.
 * Leftover temporaries are cleared before the first write, whether Awake or Save comes first.
 */
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Binary/LocalDataWriterBinary.h"

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "v-liveops-modules/Code/Data/Local/IO/LocalDataStorage.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataWriterBinary)

void LocalDataWriterBinary::Awake() { RemoveLeftoverSaveTemporaries(); }

bool LocalDataWriterBinary::Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) {
    RemoveLeftoverSaveTemporaries();
    auto path = ModuleFilePath(fileNameOrKey, EXTENSION);
    if (!path) return Failed();
    // On failure the status carries the error text, which is logged before the failed event is
    // raised.
    engine::FileStatus status = engine::WriteFileAtomically(*path, RecordToBinary(dataToSave));
    if (!status) {
        engine::Log::Error("Error writing save file: " + status.error);
        return Failed();
    }
    return Completed();
}

}  // namespace liveops
