/*
 * Flattens a live tree into lists by type before a save, and has the lookup rebuilt from those
 * lists after a load. The overloads taking a whole record only pick out its tree and lists and
 * forward to the virtual ones. Each direction raises one event before its work and one after it.
 */
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

#include <set>
#include <string>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataSerializer)

void ILocalDataSerializer::SerializeData(LocalSaveData& saveData) {
    SerializeData(saveData.storedData, saveData.serializedData);
}

void ILocalDataSerializer::DeserializeData(LocalSaveData& saveData) { DeserializeData(saveData.serializedData); }

namespace {

void Walk(const std::shared_ptr<LocalDataBase>& node, LocalSaveDataSerialized& out) {
    // A parent is not listed itself; only the leaves below it reach the lists.
    if (node->kind() == LocalDataKind::Parent) {
        for (const auto& child : static_cast<const LocalDataParent&>(*node).localDatas()) Walk(child, out);
        return;
    }
    // Runs before the node is listed, and so before its full label is read for the duplicate
    // check.
    node->PrepareSerialization();
    out.AddSerializedData(node);
}

}  // namespace

void LocalDataSerializer::SerializeData(const std::vector<std::shared_ptr<LocalDataBase>>& storedData,
                                        LocalSaveDataSerialized& serializedData) {
    engine::Log::Debug("serialize data before save");
    onBeforeSerialize_.Invoke();

    // What was stored before this serialize: the lists of a load (or of the previous
    // serialize) and the lookup. Values the live tree holds replace them below.
    std::vector<std::shared_ptr<LocalDataBase>> previous = serializedData.AllListed();
    for (const auto& [fullLabel, record] : serializedData.storedDataFromDeserialization) previous.push_back(record);

    // The snapshot above must come first: its shared pointers keep the old records alive whatever
    // happens to the lists here.
    serializedData.Initialize();
    for (const auto& node : storedData)
        if (node) Walk(node, serializedData);

    std::set<std::string, std::less<>> listed;
    for (const auto& record : serializedData.AllListed()) listed.insert(record->m_fullLabel);
    for (const auto& record : previous) {
        if (!record || !record->isValue() || record->m_fullLabel.empty()) continue;
        // The first record with a label wins, so one found both in an old list and in the lookup
        // is appended once.
        if (listed.insert(record->m_fullLabel).second) serializedData.AddSerializedData(record);
    }

    onSerialize_.Invoke();
}

void LocalDataSerializer::DeserializeData(LocalSaveDataSerialized& serializedData) {
    engine::Log::Debug("deserialize data start on Load");
    onBeforeDeserialize_.Invoke();
    serializedData.LoadStoredSerializedData();
    onDeserialize_.Invoke();
}

}  // namespace liveops
