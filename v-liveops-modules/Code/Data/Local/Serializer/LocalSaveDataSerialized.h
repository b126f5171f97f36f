#pragma once
// The stored form of a save module: five typed lists of value records, and the lookup
// by full label rebuilt from them after a load. After a serialize the lists hold the
// module's live nodes themselves; after a load they hold the records read back.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalData.h"

namespace liveops {

class LocalSaveDataSerialized {
public:
    // The lookup of the last load: full label → record (not attached to the live tree).
    std::map<std::string, std::shared_ptr<LocalDataBase>, std::less<>> storedDataFromDeserialization;
    std::vector<std::shared_ptr<LocalDataInt>> serializedStoredIntData;
    std::vector<std::shared_ptr<LocalDataBool>> serializedStoredBoolData;
    std::vector<std::shared_ptr<LocalDataLong>> serializedStoredLongData;
    std::vector<std::shared_ptr<LocalDataString>> serializedStoredStringData;
    std::vector<std::shared_ptr<LocalDataFloat>> serializedStoredFloatData;

    // Empties the five lists.
    void Initialize();
    // Appends a value node to the list of its type; null and plain or parent nodes add nothing.
    void AddSerializedData(const std::shared_ptr<LocalDataBase>& node);
    // Rebuilds the lookup from the lists (int, bool, long, string, float, each in list
    // order) under each record's stored full label. A record without a full label is
    // skipped and a second record with a full label already taken is dropped, keeping
    // the first; both are logged as warnings.
    void LoadStoredSerializedData();
    bool ContainsSerializedData(std::string_view fullLabel) const;
    // The lookup's record under `fullLabel`, or null.
    std::shared_ptr<LocalDataBase> FindSerializedData(std::string_view fullLabel) const;

    // Every listed record, in list order (int, bool, long, string, float).
    std::vector<std::shared_ptr<LocalDataBase>> AllListed() const;
    size_t ListedCount() const;
};

}  // namespace liveops
