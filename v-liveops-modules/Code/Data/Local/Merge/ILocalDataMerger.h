#pragma once
// The bridge to the cloud: exports the current module's live tree as a cloud dictionary
// (label → value, parents as nested dictionaries, in insertion order), and merges such
// a dictionary into every module by each value's merge rule.
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataBase.h"
#include "engine/event/Event.h"

namespace liveops {

class ILocalDataMerger {
public:
    virtual ~ILocalDataMerger() = default;
    virtual engine::Event<>& OnBeforeMergeEvent() = 0;
    virtual engine::Event<>& OnMergeEvent() = 0;
    // Merges `data` (a dictionary) into every module. An entry that does not fit its
    // node (a wrong type, a number out of range, text that is not a number) is skipped
    // with a warning; the other entries are still merged.
    virtual void MergeLocalData(const CloudDictionary& data) = 0;
    // A new dictionary of the current module's values as they are now.
    virtual CloudDictionary UpdateLocalDataParametersAndGetDictionary() = 0;
};

}  // namespace liveops
