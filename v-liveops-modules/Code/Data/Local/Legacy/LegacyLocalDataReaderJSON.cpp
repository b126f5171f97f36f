#include "v-liveops-modules/Code/Data/Local/Legacy/LegacyLocalDataReaderJSON.h"

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/Legacy/LegacyDataFixer.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LegacyLocalDataReaderJSON)

RecordRead LegacyLocalDataReaderJSON::GetDataFromJSON(std::string_view json, std::string_view moduleName) {
    std::string source = std::string(moduleName) + std::string(EXTENSION);
    size_t last = json.rfind('}');
    std::string_view cut = last == std::string_view::npos ? std::string_view() : json.substr(0, last + 1);
    RecordRead out;
    if (cut.empty()) {
        out.error = source + ": no JSON object in the text";
        return out;
    }
    engine::JsonParse parsed = engine::ParseJson(cut, source);
    if (!parsed) {
        out.error = parsed.error;
        return out;
    }
    if (LegacyDataFixer::IsCurrentLayout(*parsed.value)) return RecordFromJson(*parsed.value, source);
    if (LegacyDataFixer::IsOlderLayout(*parsed.value)) {
        engine::Log::Debug("FIX user data!!");
        out = LegacyDataFixer::FixData(*parsed.value, std::string(moduleName));
        if (!out) out.error = source + ": " + out.error;
        return out;
    }
    out.error = source + ": neither the current nor the older save layout";
    return out;
}

}  // namespace liveops
