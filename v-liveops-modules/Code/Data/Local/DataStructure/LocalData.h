#pragma once
// A typed value of the save-data tree: int (32-bit), bool, long (64-bit), string or
// float (32-bit). Change and merge notifications are events without arguments.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataBase.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/MergeType.h"
#include "engine/event/Event.h"

namespace liveops {

template <class T>
class ILocalData {
public:
    virtual ~ILocalData() = default;
    virtual void SetValue(const T& value, bool notify) = 0;
    virtual void Initialize(const T& value) = 0;
};

template <class T>
constexpr LocalDataKind KindOf() {
    if constexpr (std::is_same_v<T, int32_t>) return LocalDataKind::Int;
    else if constexpr (std::is_same_v<T, bool>) return LocalDataKind::Bool;
    else if constexpr (std::is_same_v<T, int64_t>) return LocalDataKind::Long;
    else if constexpr (std::is_same_v<T, std::string>) return LocalDataKind::String;
    else if constexpr (std::is_same_v<T, float>) return LocalDataKind::Float;
    else static_assert(sizeof(T) == 0, "LocalData holds int32_t, bool, int64_t, std::string or float");
}

template <class T>
class LocalData final : public LocalDataBase, public ILocalData<T> {
public:
    static constexpr LocalDataKind kKind = KindOf<T>();

    // A live value (merge type Greater) holding `value`; under `parent` registered
    // there. Null (logged) when the parent already holds the label.
    static std::shared_ptr<LocalData> Create(std::string label, T value, LocalDataParent* parent = nullptr);
    // A stored record as read back from storage: not attached to any parent, with the
    // given prefix, full label and merge type.
    static std::shared_ptr<LocalData> Record(std::string label, std::string prefix, std::string fullLabel, T value,
                                             MergeType mergeType);
    // Makes a stored record (read back from storage and attached to no tree) the live
    // value `label` under `parent` (none: the caller registers it at the top level), as
    // Create would with the record's value: one node serves as both, so a loaded value
    // is held once. Null (logged) when the parent already holds the label.
    static std::shared_ptr<LocalData> Adopt(std::shared_ptr<LocalData> record, std::string label,
                                            LocalDataParent* parent = nullptr);

    T m_storedValue{};
    engine::Event<> OnChangeValue;
    engine::Event<> OnMergeValue;

    LocalDataKind kind() const override { return kKind; }
    const T& Content() const { return m_storedValue; }
    MergeType mergeType() const { return mergeType_; }

    // Stores the value and raises nothing.
    void Initialize(const T& value) override { m_storedValue = value; }
    // Stores the value; raises OnChangeValue when `notify` is true.
    void SetValue(const T& value, bool notify) override {
        m_storedValue = value;
        if (notify && OnChangeValue.listenerCount() > 0) OnChangeValue.Invoke();
    }
    // Server: take the value; Greater: take it when canMerge; Local: keep. Raises
    // OnMergeValue in every case.
    void Merge(const T& value, bool canMerge) {
        switch (mergeType_) {
            case MergeType::Server: m_storedValue = value; break;
            case MergeType::Greater:
                if (canMerge) m_storedValue = value;
                break;
            case MergeType::Local: break;
        }
        if (OnMergeValue.listenerCount() > 0) OnMergeValue.Invoke();
    }

    void UpdateReference(CloudDictionary& childData) const override;

    explicit LocalData(std::string nodeLabel, T value, MergeType mergeType = MergeType::Greater)
        : LocalDataBase(std::move(nodeLabel)), m_storedValue(std::move(value)), mergeType_(mergeType) {}

private:
    MergeType mergeType_ = MergeType::Greater;
};

using LocalDataInt = LocalData<int32_t>;
using LocalDataBool = LocalData<bool>;
using LocalDataLong = LocalData<int64_t>;
using LocalDataString = LocalData<std::string>;
using LocalDataFloat = LocalData<float>;

// The node as a LocalData<T> of exactly that T, or null.
template <class T>
std::shared_ptr<LocalData<T>> AsLocalData(const std::shared_ptr<LocalDataBase>& node) {
    if (!node || node->kind() != LocalData<T>::kKind) return nullptr;
    return std::static_pointer_cast<LocalData<T>>(node);
}

extern template class LocalData<int32_t>;
extern template class LocalData<bool>;
extern template class LocalData<int64_t>;
extern template class LocalData<std::string>;
extern template class LocalData<float>;

}  // namespace liveops
