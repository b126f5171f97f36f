#pragma once
// The JSON form of a module record:
//   { "saveDataModuleName": "...",
//     "serializedData": { "serializedStoredIntData": [ {"label","prefix","m_fullLabel","m_storedValue"}, ...],
//                         ...Bool..., ...Long..., ...String..., ...Float... } }
// Only the name and the five lists are written; the live tree and the lookup are not.
// Reading checks every member's type and range and rejects anything else with an error
// that names the member, never the text.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Json.h"

namespace liveops {

class LocalSaveData;
class LocalSaveDataSerialized;

// The record's JSON text: indented (4 spaces) or compact, members in the order above.
std::string RecordToJsonText(const LocalSaveData& record, bool pretty = true);

struct RecordRead {
    std::shared_ptr<LocalSaveData> record;  // null on failure
    std::string error;                      // what was wrong and where; empty on success
    explicit operator bool() const { return record != nullptr; }
};

// Parses a record from JSON text; `source` names the text in errors.
RecordRead RecordFromJsonText(std::string_view text, std::string_view source);
// Builds a record from parsed JSON (an object with the two members above).
RecordRead RecordFromJson(const engine::Json& json, std::string_view source);

// Reads the five list members of `object` (absent lists stay empty) into `out`.
// Records read back carry the merge type Local. False with `error` set on the first
// element of a wrong shape or a value out of its type's range.
bool ListsFromJson(const engine::Json& object, LocalSaveDataSerialized& out, std::string& error);

}  // namespace liveops
