/*
 * Forwards typed save-data lookups to one save record. Awake fills the list of records and
 * SetSaveDatas can replace it; a lookup first asks Current for the front record, then passes
 * label, default and parent on to it. Awake or SetSaveDatas therefore has to run before the first
 * lookup.
 */
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataModule.h"

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveDataContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataModule)

void LocalDataModule::Awake() {
    SaveDataList gathered;
    // Containers that are not enabled are left out, and the order of the rest decides which record
    // is current.
    for (LocalSaveDataContainer* container : gameObject().GetComponentsInChildren<LocalSaveDataContainer>())
        if (container->enabled()) gathered.push_back(container->Record());
    saveDatas_ = std::move(gathered);
    engine::Log::Debug("Local Data Module initialized");
}

// Only the front entry counts: if it is null the lookup fails even when later entries are set. The
// returned pointer is borrowed from saveDatas_, so it is fetched anew for each call and not kept.
LocalSaveData* LocalDataModule::Current(const std::string& label) const {
    if (saveDatas_.empty() || !saveDatas_.front()) {
        engine::Log::Error("LocalDataModule has no save module; <" + label + "> is not available");
        return nullptr;
    }
    return saveDatas_.front().get();
}

std::shared_ptr<LocalDataBase> LocalDataModule::GetData(const std::string& label, LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetData(label, parent) : nullptr;
}

std::shared_ptr<LocalDataParent> LocalDataModule::GetParentData(const std::string& label, LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetParentData(label, parent) : nullptr;
}

// The type of the default picks the overload and with it the kind of the value: 5 asks for an int,
// int64_t{5} for a long. A label already held by another kind gives null.
std::shared_ptr<LocalDataInt> LocalDataModule::GetData(const std::string& label, int32_t defaultValue,
                                                       LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetLocalData<int32_t>(label, defaultValue, parent) : nullptr;
}

std::shared_ptr<LocalDataBool> LocalDataModule::GetData(const std::string& label, bool defaultValue,
                                                        LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetLocalData<bool>(label, defaultValue, parent) : nullptr;
}

std::shared_ptr<LocalDataLong> LocalDataModule::GetData(const std::string& label, int64_t defaultValue,
                                                        LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetLocalData<int64_t>(label, defaultValue, parent) : nullptr;
}

std::shared_ptr<LocalDataString> LocalDataModule::GetData(const std::string& label, std::string defaultValue,
                                                          LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetLocalData<std::string>(label, std::move(defaultValue), parent) : nullptr;
}

std::shared_ptr<LocalDataFloat> LocalDataModule::GetData(const std::string& label, float defaultValue,
                                                         LocalDataParent* parent) {
    auto* current = Current(label);
    return current ? current->GetLocalData<float>(label, defaultValue, parent) : nullptr;
}

}  // namespace liveops
