/*
 * Makes typed value nodes and hands them to LocalDataBase::Attach, which sets the prefix and
 * registers them under a parent. Record alone skips that step, so a record stays outside any tree
 * until Adopt places it. Values are exported from the tree through UpdateReference.
 */
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace liveops {

template <class T>
std::shared_ptr<LocalData<T>> LocalData<T>::Create(std::string label, T value, LocalDataParent* parent) {
    auto node = std::make_shared<LocalData<T>>(std::move(label), std::move(value), MergeType::Greater);
    return Attach(node, parent) ? node : nullptr;
}

template <class T>
std::shared_ptr<LocalData<T>> LocalData<T>::Record(std::string label, std::string prefix, std::string fullLabel,
                                                   T value, MergeType mergeType) {
    auto node = std::make_shared<LocalData<T>>(std::move(label), std::move(value), mergeType);
    node->prefix = std::move(prefix);
    node->m_fullLabel = std::move(fullLabel);
    return node;
}

template <class T>
std::shared_ptr<LocalData<T>> LocalData<T>::Adopt(std::shared_ptr<LocalData> record, std::string label,
                                                  LocalDataParent* parent) {
    // Checked before the record is touched, so a refused record keeps its label and merge type.
    if (parent && parent->Contains(label)) {
        engine::Log::Error("Label <" + label + "> is already in use in <" + parent->FullLabel() + ">");
        return nullptr;
    }
    record->label = std::move(label);
    record->mergeType_ = MergeType::Greater;
    return Attach(record, parent) ? record : nullptr;
}

template <class T>
void LocalData<T>::UpdateReference(CloudDictionary& childData) const {
    // The key is the bare label, not the full one, because the nesting of the dictionaries already
    // tells the parents apart.
    childData[label] = m_storedValue;
}

// The members are defined in this source, so other sources link against these five instantiations.
template class LocalData<int32_t>;
template class LocalData<bool>;
template class LocalData<int64_t>;
template class LocalData<std::string>;
template class LocalData<float>;

}  // namespace liveops
