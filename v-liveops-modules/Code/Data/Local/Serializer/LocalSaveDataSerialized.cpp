/*
 * Sorts value nodes into five typed lists and builds a lookup by full label from them. Lists and
 * lookup share the same nodes, so a change to a node shows through both. The lookup is a snapshot:
 * changing the lists leaves it alone until LoadStoredSerializedData runs, so that call must follow
 * the filling of the lists and precede any query.
 */
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataSerialized.h"

#include "engine/core/Log.h"

namespace liveops {

// The lookup is left as it was, so values of the last load can still be found while the lists are
// refilled. Without this call, AddSerializedData would append to the previous contents.
void LocalSaveDataSerialized::Initialize() {
    serializedStoredIntData.clear();
    serializedStoredBoolData.clear();
    serializedStoredLongData.clear();
    serializedStoredStringData.clear();
    serializedStoredFloatData.clear();
}

// Duplicates are not checked: a node passed twice is listed twice.
void LocalSaveDataSerialized::AddSerializedData(const std::shared_ptr<LocalDataBase>& node) {
    if (!node) return;
    switch (node->kind()) {
        case LocalDataKind::Int: serializedStoredIntData.push_back(AsLocalData<int32_t>(node)); break;
        case LocalDataKind::Bool: serializedStoredBoolData.push_back(AsLocalData<bool>(node)); break;
        case LocalDataKind::Long: serializedStoredLongData.push_back(AsLocalData<int64_t>(node)); break;
        case LocalDataKind::String: serializedStoredStringData.push_back(AsLocalData<std::string>(node)); break;
        case LocalDataKind::Float: serializedStoredFloatData.push_back(AsLocalData<float>(node)); break;
        case LocalDataKind::Plain:
        case LocalDataKind::Parent: break;
    }
}

// Null entries are carried over, so the size always equals ListedCount; callers must test each
// element.
std::vector<std::shared_ptr<LocalDataBase>> LocalSaveDataSerialized::AllListed() const {
    std::vector<std::shared_ptr<LocalDataBase>> all;
    all.reserve(ListedCount());
    for (const auto& r : serializedStoredIntData) all.push_back(r);
    for (const auto& r : serializedStoredBoolData) all.push_back(r);
    for (const auto& r : serializedStoredLongData) all.push_back(r);
    for (const auto& r : serializedStoredStringData) all.push_back(r);
    for (const auto& r : serializedStoredFloatData) all.push_back(r);
    return all;
}

size_t LocalSaveDataSerialized::ListedCount() const {
    return serializedStoredIntData.size() + serializedStoredBoolData.size() + serializedStoredLongData.size() +
           serializedStoredStringData.size() + serializedStoredFloatData.size();
}

void LocalSaveDataSerialized::LoadStoredSerializedData() {
    storedDataFromDeserialization.clear();
    for (const auto& record : AllListed()) {
        if (!record) continue;
        if (record->m_fullLabel.empty()) {
            engine::Log::Warning("Stored value <" + record->label + "> has no full label; skipped");
            continue;
        }
        // The key does not include the type. If an int and a long record are both labelled "a",
        // the int comes first and stays; emplace changes nothing for the long, which remains in
        // its list but cannot be found here.
        auto [it, added] = storedDataFromDeserialization.emplace(record->m_fullLabel, record);
        if (!added)
            engine::Log::Warning("Stored value <" + record->m_fullLabel +
                                 "> appears twice; the first one is kept");
    }
}

bool LocalSaveDataSerialized::ContainsSerializedData(std::string_view fullLabel) const {
    return storedDataFromDeserialization.find(fullLabel) != storedDataFromDeserialization.end();
}

// The map's transparent comparison lets the view be searched without building a string. The result
// is the base type, so its kind must be checked before its value is used.
std::shared_ptr<LocalDataBase> LocalSaveDataSerialized::FindSerializedData(std::string_view fullLabel) const {
    auto it = storedDataFromDeserialization.find(fullLabel);
    return it == storedDataFromDeserialization.end() ? nullptr : it->second;
}

}  // namespace liveops
