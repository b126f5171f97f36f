#pragma once
// Turns a module's live tree into its five typed lists before a save, and rebuilds
// the lookup by full label from the lists after a load.
#include <memory>
#include <vector>

#include "engine/event/Event.h"

namespace liveops {

class LocalDataBase;
class LocalSaveData;
class LocalSaveDataSerialized;

class ILocalDataSerializer {
public:
    virtual ~ILocalDataSerializer() = default;

    virtual engine::Event<>& OnBeforeSerialize() = 0;
    virtual engine::Event<>& OnSerialize() = 0;
    virtual engine::Event<>& OnBeforeDeserialize() = 0;
    virtual engine::Event<>& OnDeserialize() = 0;

    // Rewrites the lists from the live tree (the live nodes themselves, depth first in
    // insertion order). Stored values that no live node holds yet, from the lists of a
    // load or the lookup, are listed after the live ones, so a save never drops values
    // that were loaded but not yet bound.
    virtual void SerializeData(const std::vector<std::shared_ptr<LocalDataBase>>& storedData,
                               LocalSaveDataSerialized& serializedData) = 0;
    // Rebuilds the lookup from the lists.
    virtual void DeserializeData(LocalSaveDataSerialized& serializedData) = 0;

    void SerializeData(LocalSaveData& saveData);
    void DeserializeData(LocalSaveData& saveData);
};

}  // namespace liveops
