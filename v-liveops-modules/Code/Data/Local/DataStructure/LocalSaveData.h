#pragma once
// One save module: its name, its live tree and its stored form. The name becomes the
// file name or preference key of the module, so only [A-Za-z0-9_-]{1,64} is accepted
// by the storage back-ends (IsValidModuleName).
//
// Full labels are unique within a module: a lookup that would create a value whose
// full label another value of the live tree already has is refused (logged, null).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataSerialized.h"

namespace liveops {

// True for a module name that may become a file name or preference key.
[[nodiscard]] bool IsValidModuleName(std::string_view name);

class LocalSaveDataStructureBase {
public:
    // Top-level nodes in insertion order; keys are their labels.
    std::vector<std::shared_ptr<LocalDataBase>> storedData;

    // The first top-level node of that label, or null. One hash lookup: the index
    // follows storedData as it grows and is rebuilt when the list is replaced.
    std::shared_ptr<LocalDataBase> FindStored(std::string_view label) const;

protected:
    // Which part of storedData an index over it has seen: its first `size` entries, told
    // apart from a replaced list by the first and last of them. The list's own buffer
    // moves as it grows, so its address says nothing.
    struct IndexedSpan {
        size_t size = 0;
        const LocalDataBase* first = nullptr;
        const LocalDataBase* last = nullptr;
        bool Covers(const std::vector<std::shared_ptr<LocalDataBase>>& list) const {
            return size <= list.size() && (size == 0 || (list[0].get() == first && list[size - 1].get() == last));
        }
        void Set(const std::vector<std::shared_ptr<LocalDataBase>>& list) {
            size = list.size();
            first = size ? list.front().get() : nullptr;
            last = size ? list.back().get() : nullptr;
        }
    };

private:
    mutable PositionIndex storedIndex_;  // places are positions in storedData
    mutable IndexedSpan storedIndexed_;
};

class LocalSaveData : public LocalSaveDataStructureBase {
public:
    LocalSaveData() = default;
    explicit LocalSaveData(std::string name) : saveDataModuleName(std::move(name)) {}
    LocalSaveData(const LocalSaveData&) = delete;
    LocalSaveData& operator=(const LocalSaveData&) = delete;
    LocalSaveData(LocalSaveData&&) = default;
    LocalSaveData& operator=(LocalSaveData&&) = default;

    std::string saveDataModuleName;
    LocalSaveDataSerialized serializedData;

    // Whether the lookup of the last load holds `fullLabel`.
    bool HasSerializedData(std::string_view fullLabel) const {
        return serializedData.ContainsSerializedData(fullLabel);
    }

    // Adds a node at the top level. Refused (error log, false) when the label is taken.
    bool RegisterData(const std::shared_ptr<LocalDataBase>& node);

    // The typed lookup: the existing node of that label and type (null when the label
    // holds another kind), else a new value that starts with the value stored under its
    // full label by the last load (when of the same type) or `defaultValue`. With a
    // parent the value lives in that parent (whatever its label); without, at the top.
    // A loaded record becomes the new value itself, so the value is not held twice.
    template <class T>
    std::shared_ptr<LocalData<T>> GetLocalData(const std::string& label, T defaultValue,
                                               LocalDataParent* parent = nullptr);
    // The untyped lookup: any node under the label, else a new plain node. A parent with
    // an empty label counts as the top level.
    std::shared_ptr<LocalDataBase> GetData(const std::string& label, LocalDataParent* parent = nullptr);
    // The parent lookup: the parent under the label (null when the label holds another
    // kind), else a new parent. A parent with an empty label counts as the top level.
    std::shared_ptr<LocalDataParent> GetParentData(const std::string& label, LocalDataParent* parent = nullptr);

    // Visits every value node of the live tree, depth first in insertion order.
    void VisitLiveValues(const std::function<void(const std::shared_ptr<LocalDataBase>&)>& visit) const;
    // The live value whose full label (prefix + label) is `fullLabel`, or null.
    std::shared_ptr<LocalDataBase> FindLiveValue(std::string_view fullLabel) const;

    // Takes the stored form of `loaded` (a record read from storage) while keeping this
    // record's live tree, so values already bound stay bound: every live value whose full
    // label the loaded record holds with the same type takes the stored value (silently)
    // and stands in the lists and the lookup in place of that record, so each value is
    // held once. A record without a live tree takes the loaded one's (the binary form
    // carries it).
    void AdoptLoaded(LocalSaveData&& loaded);

private:
    bool FullLabelTaken(const std::string& fullLabel) const;
    // Brings the full-label index of the live tree up to date: rebuilt when any tree
    // gained a child since (LocalDataParent::registrations) or storedData was replaced,
    // extended when storedData only grew.
    void SyncLiveIndex() const;
    // Adds a value just created under a parent, when the index was up to date before.
    void IndexCreated(const std::shared_ptr<LocalDataBase>& node, uint64_t registrationsBefore);
    void IndexLive(const std::shared_ptr<LocalDataBase>& value) const;

    // Every live value by full label: places are positions in liveValues_.
    mutable PositionIndex liveIndex_;
    mutable std::vector<std::weak_ptr<LocalDataBase>> liveValues_;
    mutable std::string scratch_;
    mutable uint64_t liveIndexRegistrations_ = ~uint64_t{0};
    mutable IndexedSpan liveIndexed_;
};

extern template std::shared_ptr<LocalData<int32_t>> LocalSaveData::GetLocalData(const std::string&, int32_t,
                                                                                LocalDataParent*);
extern template std::shared_ptr<LocalData<bool>> LocalSaveData::GetLocalData(const std::string&, bool,
                                                                             LocalDataParent*);
extern template std::shared_ptr<LocalData<int64_t>> LocalSaveData::GetLocalData(const std::string&, int64_t,
                                                                                LocalDataParent*);
extern template std::shared_ptr<LocalData<std::string>> LocalSaveData::GetLocalData(const std::string&, std::string,
                                                                                    LocalDataParent*);
extern template std::shared_ptr<LocalData<float>> LocalSaveData::GetLocalData(const std::string&, float,
                                                                              LocalDataParent*);

}  // namespace liveops
