/*
 * Builds the node tree: both Create functions make a node and pass it to Attach, which derives its
 * prefix and registers it with the parent. A parent keeps its children in a list and a hash index
 * side by side, and lookups by label go through FindLabelled. Exports walk down the same child
 * lists.
 */
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataBase.h"

#include <nlohmann/json.hpp>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalData.h"
#include "engine/core/Log.h"

namespace liveops {

std::shared_ptr<LocalDataBase> FindLabelled(const PositionIndex& index,
                                            const std::vector<std::shared_ptr<LocalDataBase>>& list,
                                            std::string_view label) {
    bool stale = false;
    auto place = index.Find(PositionIndex::Hash(label), [&](uint32_t i) { return list[i]->label == label; }, &stale);
    if (place) return list[*place];
    // No entry with this hash failed the label test, so the scan of the whole list can be skipped.
    if (!stale) return nullptr;
    for (const auto& node : list)
        if (node->label == label) return node;
    return nullptr;
}

const std::string& LocalDataBase::FullLabel() {
    m_fullLabel = prefix + label;
    return m_fullLabel;
}

void LocalDataBase::UpdateReference(CloudDictionary& /*childData*/) const {}

bool LocalDataBase::Attach(const std::shared_ptr<LocalDataBase>& node, LocalDataParent* parent) {
    if (!parent) {
        node->prefix.clear();
        return true;
    }
    // Under a top-level parent A, value hp gets prefix A_ and full label A_hp; a nested parent B
    // gets prefix A and full label AB, so its own value hp becomes AB_hp.
    node->prefix = parent->prefix + parent->label;
    if (node->kind() != LocalDataKind::Parent) node->prefix += "_";
    parent->m_fullLabel = parent->prefix + parent->label;
    if (!parent->Register(node)) {
        engine::Log::Error("Label <" + node->label + "> is already in use in <" + parent->m_fullLabel + ">");
        return false;
    }
    return true;
}

std::shared_ptr<LocalDataBase> LocalDataBase::Create(std::string label, LocalDataParent* parent) {
    // The constructor is protected, so make_shared cannot reach it.
    std::shared_ptr<LocalDataBase> node(new LocalDataBase(std::move(label)));
    return Attach(node, parent) ? node : nullptr;
}

std::shared_ptr<LocalDataParent> LocalDataParent::Create(std::string label, LocalDataParent* parent) {
    std::shared_ptr<LocalDataParent> node(new LocalDataParent(std::move(label)));
    return Attach(node, parent) ? node : nullptr;
}

bool LocalDataParent::Register(std::shared_ptr<LocalDataBase> node) {
    if (!node || Contains(node->label)) return false;
    // Index and list must grow together, as an entry's place is its position in children_. The
    // label is read before node is moved away.
    byLabel_.Add(PositionIndex::Hash(node->label));
    children_.push_back(std::move(node));
    ++registrations_;
    return true;
}

std::shared_ptr<LocalDataBase> LocalDataParent::Find(std::string_view childLabel) const {
    return FindLabelled(byLabel_, children_, childLabel);
}

void LocalDataParent::UpdateReference(CloudDictionary& childData) const {
    // Started as an object so that a parent without children exports {} and not null.
    CloudDictionary own = CloudDictionary::object();
    for (const auto& child : children_) child->UpdateReference(own);
    childData[label] = std::move(own);
}

}  // namespace liveops
