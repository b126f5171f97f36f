#include "v-liveops-modules/Code/Data/Local/Legacy/LegacyDataFixer.h"

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

namespace liveops {

namespace {

constexpr const char* kLists[] = {"serializedStoredIntData", "serializedStoredBoolData", "serializedStoredLongData",
                                  "serializedStoredStringData", "serializedStoredFloatData"};

template <class T>
void Convert(const std::vector<std::shared_ptr<LocalData<T>>>& older, std::vector<std::shared_ptr<LocalData<T>>>& out) {
    for (const auto& element : older) {
        std::string label = element->prefix + element->label;
        out.push_back(LocalData<T>::Record(label, "", label, element->m_storedValue, MergeType::Local));
    }
}

}  // namespace

bool LegacyDataFixer::IsCurrentLayout(const engine::Json& json) {
    return json.is_object() && (json.contains("saveDataModuleName") || json.contains("serializedData"));
}

bool LegacyDataFixer::IsOlderLayout(const engine::Json& json) {
    if (!json.is_object() || IsCurrentLayout(json)) return false;
    for (const char* list : kLists)
        if (json.contains(list)) return true;
    return false;
}

RecordRead LegacyDataFixer::FixData(const engine::Json& older, std::string moduleName) {
    RecordRead out;
    if (!IsOlderLayout(older)) {
        out.error = "not in the older save layout";
        return out;
    }
    LocalSaveDataSerialized read;
    std::string error;
    if (!ListsFromJson(older, read, error)) {
        out.error = "older save layout: " + error;
        return out;
    }
    auto record = std::make_shared<LocalSaveData>(std::move(moduleName));
    auto& s = record->serializedData;
    Convert(read.serializedStoredIntData, s.serializedStoredIntData);
    Convert(read.serializedStoredBoolData, s.serializedStoredBoolData);
    Convert(read.serializedStoredLongData, s.serializedStoredLongData);
    Convert(read.serializedStoredStringData, s.serializedStoredStringData);
    Convert(read.serializedStoredFloatData, s.serializedStoredFloatData);
    out.record = std::move(record);
    return out;
}

std::string LegacyDataFixer::FixData(std::string_view jsonString, std::string moduleName, std::string* error) {
    engine::JsonParse parsed = engine::ParseJson(jsonString, "older save data");
    RecordRead read;
    if (!parsed) read.error = parsed.error;
    else read = FixData(*parsed.value, std::move(moduleName));
    if (!read) {
        if (error) *error = read.error;
        return {};
    }
    return RecordToJsonText(*read.record, false);
}

}  // namespace liveops
