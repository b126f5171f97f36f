// Save records in the binary form. A record that loads must save and load again in
// both forms.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    (void)quiet;
    liveops::BinaryRead read = liveops::RecordFromBinary(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    if (!liveops::RecordFromBinary(liveops::RecordToBinary(*read.record))) __builtin_trap();
    if (!liveops::RecordFromJsonText(liveops::RecordToJsonText(*read.record, false), "again")) __builtin_trap();
    return 0;
}
