#pragma once
// Converts a save text of the older layout (the five typed lists at the top level, no
// module name, no "serializedData") into a current module record. Each older value
// becomes a top-level value whose label and full label are its older prefix + label,
// so a lookup of the same label path finds it again; the older stored full label is
// not used.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Json.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {

class LegacyDataFixer {
public:
    // True when `json` is an object in the older layout: at least one of the five list
    // members at its top level and neither member of the current layout.
    static bool IsOlderLayout(const engine::Json& json);
    // True when `json` is an object with a member of the current layout.
    static bool IsCurrentLayout(const engine::Json& json);

    // The converted record, named `moduleName`.
    static RecordRead FixData(const engine::Json& older, std::string moduleName);
    // The same from text, returned as compact JSON text of the current layout; empty
    // with `error` set when the text is not in the older layout.
    static std::string FixData(std::string_view jsonString, std::string moduleName, std::string* error = nullptr);
};

}  // namespace liveops
