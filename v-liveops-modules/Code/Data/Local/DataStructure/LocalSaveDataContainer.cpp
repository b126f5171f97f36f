/*
 * Makes the module record on the first call and returns that same shared record afterwards, so the
 * name is read only once.
 */
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveDataContainer.h"

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalSaveDataContainer)

std::shared_ptr<LocalSaveData> LocalSaveDataContainer::Record() {
    if (!record_) record_ = std::make_shared<LocalSaveData>(localSaveData.saveDataModuleName);
    return record_;
}

}  // namespace liveops
