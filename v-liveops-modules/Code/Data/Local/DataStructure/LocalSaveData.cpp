/*
 * Looks up and creates the nodes of one save module and merges freshly loaded data into them.
 * Top-level nodes sit in storedData and are found by label; values at any depth are also found by
 * full label through a live index that is brought up to date on lookup. GetLocalData joins the two
 * with serializedData, turning a loaded record into the live value when first asked for.
 * AdoptLoaded does the reverse, putting live nodes where the loaded records stood.
 */
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

#include <type_traits>

#include "engine/core/Log.h"

namespace liveops {

bool IsValidModuleName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Brings the label index up to date before searching. While storedIndexed_ still covers the list,
// only entries from its recorded size on are hashed; otherwise the index is rebuilt from position
// 0. Places must equal positions in storedData, so entries are added strictly in list order.
std::shared_ptr<LocalDataBase> LocalSaveDataStructureBase::FindStored(std::string_view label) const {
    size_t from = storedIndexed_.size;
    if (!storedIndexed_.Covers(storedData)) {
        storedIndex_.Clear();
        from = 0;
    }
    for (size_t i = from; i < storedData.size(); ++i) storedIndex_.Add(PositionIndex::Hash(storedData[i]->label));
    storedIndexed_.Set(storedData);
    return FindLabelled(storedIndex_, storedData, label);
}

// Top-level labels are shared by all kinds, so a parent or plain node also blocks a value of the
// same name. The prefix must be set beforehand, since the full label is built from it.
bool LocalSaveData::RegisterData(const std::shared_ptr<LocalDataBase>& node) {
    if (!node) return false;
    if (FindStored(node->label)) {
        engine::Log::Error("Label <" + node->label + "> is already in use");
        return false;
    }
    node->m_fullLabel = node->prefix + node->label;
    engine::Log::Debug("Registrar dato " + node->m_fullLabel + ", prefix = " + node->prefix + " / " +
                       std::to_string(storedData.size()));
    storedData.push_back(node);
    return true;
}

namespace {

void Visit(const std::shared_ptr<LocalDataBase>& node,
           const std::function<void(const std::shared_ptr<LocalDataBase>&)>& visit) {
    if (node->kind() == LocalDataKind::Parent) {
        for (const auto& child : static_cast<const LocalDataParent&>(*node).localDatas()) Visit(child, visit);
    } else if (node->isValue()) {
        visit(node);
    }
}

}  // namespace

void LocalSaveData::VisitLiveValues(const std::function<void(const std::shared_ptr<LocalDataBase>&)>& visit) const {
    for (const auto& node : storedData) Visit(node, visit);
}

namespace {

// Whether the node's full label (prefix + label) is `fullLabel`, without building it.
bool HasFullLabel(const LocalDataBase& node, std::string_view fullLabel) {
    // For prefix A_ and label hp, A_hp has the required 4 characters, then its first 2 and its
    // last 2 are compared. The length test comes first because compare throws when p lies beyond
    // the end of fullLabel.
    const size_t p = node.prefix.size();
    return fullLabel.size() == p + node.label.size() && fullLabel.compare(0, p, node.prefix) == 0 &&
           fullLabel.compare(p, std::string_view::npos, node.label) == 0;
}

}  // namespace

void LocalSaveData::IndexLive(const std::shared_ptr<LocalDataBase>& value) const {
    // scratch_ is reused so that hashing many labels does not allocate a string for each. The list
    // entry must follow the index entry, as places are positions in liveValues_.
    scratch_.assign(value->prefix).append(value->label);
    liveIndex_.Add(PositionIndex::Hash(scratch_));
    liveValues_.push_back(value);
}

void LocalSaveData::SyncLiveIndex() const {
    auto add = [this](const std::shared_ptr<LocalDataBase>& v) { IndexLive(v); };
    // The registration counter is shared by all trees, so a child added in any module forces a
    // rebuild here. When it is unchanged, existing trees have gained no children and only new
    // top-level entries need a visit.
    if (liveIndexRegistrations_ != LocalDataParent::registrations() || !liveIndexed_.Covers(storedData)) {
        liveIndex_.Clear();
        liveValues_.clear();
        VisitLiveValues(add);
    } else {
        for (size_t i = liveIndexed_.size; i < storedData.size(); ++i) Visit(storedData[i], add);
    }
    liveIndexRegistrations_ = LocalDataParent::registrations();
    liveIndexed_.Set(storedData);
}

// Spares a full rebuild after GetLocalData has added one child. If the counter was 40 when the
// index was synced and is 41 now, the new node is the only change and is indexed directly.
// Otherwise creating many children in a row would walk the whole tree each time.
void LocalSaveData::IndexCreated(const std::shared_ptr<LocalDataBase>& node, uint64_t registrationsBefore) {
    if (liveIndexRegistrations_ != registrationsBefore || LocalDataParent::registrations() != registrationsBefore + 1)
        return;  // something else changed a tree meanwhile: the next lookup rebuilds
    IndexLive(node);
    liveIndexRegistrations_ = LocalDataParent::registrations();
}

std::shared_ptr<LocalDataBase> LocalSaveData::FindLiveValue(std::string_view fullLabel) const {
    SyncLiveIndex();
    bool stale = false;
    std::shared_ptr<LocalDataBase> found;
    liveIndex_.Find(
        PositionIndex::Hash(fullLabel),
        [&](uint32_t i) {
            // Entries are weak references, so the index keeps no node alive; an expired one counts
            // as a mismatch and sets stale.
            auto v = liveValues_[i].lock();
            if (!v || !HasFullLabel(*v, fullLabel)) return false;
            found = std::move(v);
            return true;
        },
        &stale);
    if (found || !stale) return found;
    // A node relabelled (or gone) since it was indexed: the plain search.
    VisitLiveValues([&](const std::shared_ptr<LocalDataBase>& v) {
        // The walk cannot stop early, so the test on found keeps the first match.
        if (!found && HasFullLabel(*v, fullLabel)) found = v;
    });
    return found;
}

// Distinct places in the tree can yield one full label: a top-level value A_hp and a child hp
// under parent A. The stored form is keyed by full label, so the second is refused.
bool LocalSaveData::FullLabelTaken(const std::string& fullLabel) const {
    if (!FindLiveValue(fullLabel)) return false;
    engine::Log::Error("Full label <" + fullLabel + "> is already used by another value of module <" +
                       saveDataModuleName + ">; the value is not created");
    return true;
}

// Returns an existing node unchanged, ignoring the default, or null if it is of another kind. A
// new value takes its content from a loaded record of the same full label and type, and from the
// default when there is none. The key built here has to match the prefix rule in Attach.
template <class T>
std::shared_ptr<LocalData<T>> LocalSaveData::GetLocalData(const std::string& label, T defaultValue,
                                                          LocalDataParent* parent) {
    std::string key;
    if (parent) {
        if (auto existing = parent->Find(label)) return AsLocalData<T>(existing);
        key = parent->FullLabel() + "_" + label;
    } else {
        if (auto existing = FindStored(label)) return AsLocalData<T>(existing);
        key = label;
    }
    if (FullLabelTaken(key)) return nullptr;
    // A record of the last load under this full label becomes the live value itself; one
    // that already stands in the live tree (a lookup key that is not its own full label)
    // only lends its value.
    auto stored = AsLocalData<T>(serializedData.FindSerializedData(key));
    const bool inTree = stored && FindLiveValue(stored->GetFullLabel()) == stored;
    if (inTree) defaultValue = stored->m_storedValue;
    const uint64_t registrationsBefore = LocalDataParent::registrations();
    auto node = stored && !inTree ? LocalData<T>::Adopt(std::move(stored), label, parent)
                                  : LocalData<T>::Create(label, std::move(defaultValue), parent);
    if (!node) return nullptr;
    // Top-level values need no such step: RegisterData appends them to storedData, where the next
    // sync picks them up.
    if (parent) IndexCreated(node, registrationsBefore);
    if (!parent && !RegisterData(node)) return nullptr;
    // Attach sets only the prefix, and an adopted record may still carry the full label it was
    // loaded with.
    if (parent) node->m_fullLabel = node->prefix + node->label;
    return node;
}

template std::shared_ptr<LocalData<int32_t>> LocalSaveData::GetLocalData(const std::string&, int32_t,
                                                                         LocalDataParent*);
template std::shared_ptr<LocalData<bool>> LocalSaveData::GetLocalData(const std::string&, bool, LocalDataParent*);
template std::shared_ptr<LocalData<int64_t>> LocalSaveData::GetLocalData(const std::string&, int64_t,
                                                                         LocalDataParent*);
template std::shared_ptr<LocalData<std::string>> LocalSaveData::GetLocalData(const std::string&, std::string,
                                                                             LocalDataParent*);
template std::shared_ptr<LocalData<float>> LocalSaveData::GetLocalData(const std::string&, float, LocalDataParent*);

std::shared_ptr<LocalDataBase> LocalSaveData::GetData(const std::string& label, LocalDataParent* parent) {
    // A parent with an empty label counts as no parent, so the node goes to the top level.
    if (!parent || parent->label.empty()) {
        if (auto existing = FindStored(label)) return existing;
        auto node = LocalDataBase::Create(label);
        // The result can be ignored, as FindStored has just shown that the label is free.
        RegisterData(node);
        return node;
    }
    if (auto existing = parent->Find(label)) return existing;
    return LocalDataBase::Create(label, parent);
}

// Labels are shared with the other kinds, so a label held by a value or plain node gives null
// instead of a second node.
std::shared_ptr<LocalDataParent> LocalSaveData::GetParentData(const std::string& label, LocalDataParent* parent) {
    if (!parent || parent->label.empty()) {
        if (auto existing = FindStored(label))
            return existing->kind() == LocalDataKind::Parent ? std::static_pointer_cast<LocalDataParent>(existing)
                                                             : nullptr;
        auto node = LocalDataParent::Create(label);
        RegisterData(node);
        return node;
    }
    if (auto existing = parent->Find(label))
        return existing->kind() == LocalDataKind::Parent ? std::static_pointer_cast<LocalDataParent>(existing)
                                                         : nullptr;
    return LocalDataParent::Create(label, parent);
}

namespace {

template <class T>
void TakeValue(LocalDataBase& live, const LocalDataBase& stored) {
    // The casts are unchecked, so both nodes must hold a T. Initialize raises no event, so
    // listeners do not hear of a loaded value.
    static_cast<LocalData<T>&>(live).Initialize(static_cast<const LocalData<T>&>(stored).m_storedValue);
}

// Only the live node's kind is examined; the caller must have made sure that the stored one
// matches.
void CopyValue(LocalDataBase& live, const LocalDataBase& stored) {
    switch (live.kind()) {
        case LocalDataKind::Int: TakeValue<int32_t>(live, stored); break;
        case LocalDataKind::Bool: TakeValue<bool>(live, stored); break;
        case LocalDataKind::Long: TakeValue<int64_t>(live, stored); break;
        case LocalDataKind::String: TakeValue<std::string>(live, stored); break;
        case LocalDataKind::Float: TakeValue<float>(live, stored); break;
        default: break;
    }
}

}  // namespace

void LocalSaveData::AdoptLoaded(LocalSaveData&& loaded) {
    if (storedData.empty()) {
        // With no live nodes yet, the loaded nodes themselves become the tree, and the lists move
        // along with them.
        storedData = std::move(loaded.storedData);
        serializedData = std::move(loaded.serializedData);
        return;
    }
    // Each loaded record goes into the live value of its full label, found through the
    // live index, and the live value takes the record's place in the lists and the lookup:
    // each value is held once. Records are taken last to first, so of two records under
    // one full label the first one's value stays.
    auto liveFor = [this](const LocalDataBase& record) -> std::shared_ptr<LocalDataBase> {
        auto live = FindLiveValue(record.m_fullLabel.empty() ? record.GetFullLabel() : record.m_fullLabel);
        // A value whose type differs from the record's is left alone, which also keeps the casts
        // in CopyValue and adoptList valid.
        return live && live->kind() == record.kind() ? live : nullptr;
    };
    std::vector<std::shared_ptr<LocalDataBase>> treeValues;
    loaded.VisitLiveValues([&](const std::shared_ptr<LocalDataBase>& v) { treeValues.push_back(v); });
    // With records coins=5 and coins=9 in that order, 9 is copied first and 5 last, so the live
    // value ends as 5.
    for (auto it = treeValues.rbegin(); it != treeValues.rend(); ++it)
        if (auto live = liveFor(**it); live && live != *it) CopyValue(*live, **it);
    auto adoptList = [&](auto& list) {
        using Node = typename std::decay_t<decltype(list)>::value_type::element_type;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (!*it) continue;
            auto live = liveFor(**it);
            if (!live || live == *it) continue;
            CopyValue(*live, **it);
            *it = std::static_pointer_cast<Node>(live);
        }
    };
    auto& s = loaded.serializedData;
    adoptList(s.serializedStoredFloatData);
    adoptList(s.serializedStoredStringData);
    adoptList(s.serializedStoredLongData);
    adoptList(s.serializedStoredBoolData);
    adoptList(s.serializedStoredIntData);
    // Only the pointer is replaced here; no value is copied. A record without a live counterpart
    // stays, so that it can still be adopted later.
    for (auto& [fullLabel, record] : s.storedDataFromDeserialization)
        if (record)
            if (auto live = liveFor(*record)) record = live;
    // storedData keeps its own nodes in this branch; loaded top-level nodes are not added to it.
    serializedData = std::move(s);
}

}  // namespace liveops
