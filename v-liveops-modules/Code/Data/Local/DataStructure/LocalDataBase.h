#pragma once
// Nodes of a save module's tree. Every node has a label (its key inside its
// container) and a prefix; its full label is prefix + label and is what the stored
// form is keyed by. Under a parent P a value node's prefix is P.prefix + P.label + "_",
// a nested parent's prefix is P.prefix + P.label (parents nest without a separator).
//
// Nodes are shared objects (std::shared_ptr): a parent owns its children, and the
// serialized lists of a module hold the very same live nodes, so a value changed after
// serializing and before writing is written with its new value. Nodes are never
// removed from a tree. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace liveops {

// The cloud dictionary: label → value or nested dictionary, in insertion order.
using CloudDictionary = nlohmann::ordered_json;

enum class LocalDataKind : uint8_t { Plain = 0, Parent = 1, Int = 2, Bool = 3, Long = 4, String = 5, Float = 6 };

class LocalDataParent;

class LocalDataBase {
public:
    virtual ~LocalDataBase() = default;
    LocalDataBase(const LocalDataBase&) = delete;
    LocalDataBase& operator=(const LocalDataBase&) = delete;

    // A plain node (holds no value, is neither serialized nor exported). Under a parent
    // it is registered there; null (logged) when the parent already holds the label.
    static std::shared_ptr<LocalDataBase> Create(std::string label, LocalDataParent* parent = nullptr);

    std::string label;
    std::string prefix;
    std::string m_fullLabel;

    // prefix + label, stored in m_fullLabel.
    const std::string& FullLabel();
    // prefix + label without storing it.
    std::string GetFullLabel() const { return prefix + label; }

    virtual LocalDataKind kind() const { return LocalDataKind::Plain; }
    bool isValue() const { return kind() >= LocalDataKind::Int; }

    // Stores prefix + label in m_fullLabel.
    virtual void PrepareSerialization() { m_fullLabel = prefix + label; }
    // Writes this node into an export dictionary (a plain node writes nothing).
    virtual void UpdateReference(CloudDictionary& childData) const;

protected:
    explicit LocalDataBase(std::string nodeLabel) : label(std::move(nodeLabel)) {}
    // Sets the prefix for a node placed under `parent` (none: empty prefix), stores the
    // parent's own full label and registers the node there. False when the parent
    // already holds this label (logged; nothing is added).
    static bool Attach(const std::shared_ptr<LocalDataBase>& node, LocalDataParent* parent);
};

class LocalDataParent : public LocalDataBase {
public:
    // A parent node; under `parent` registered there (null when the label is taken).
    static std::shared_ptr<LocalDataParent> Create(std::string label, LocalDataParent* parent = nullptr);

    LocalDataKind kind() const override { return LocalDataKind::Parent; }

    // Adds `node` under its label. False when the label is already held.
    bool Register(std::shared_ptr<LocalDataBase> node);
    // Adds `node` without looking for its label among the children: for readers that
    // have checked the labels themselves (a file's parent may hold many children).
    void RegisterChecked(std::shared_ptr<LocalDataBase> node) { children_.push_back(std::move(node)); }
    // The child under `childLabel`, or null.
    std::shared_ptr<LocalDataBase> Find(std::string_view childLabel) const;
    bool Contains(std::string_view childLabel) const { return Find(childLabel) != nullptr; }
    // Children in insertion order.
    const std::vector<std::shared_ptr<LocalDataBase>>& localDatas() const { return children_; }

    void UpdateReference(CloudDictionary& childData) const override;
    // Parents take nothing from a merge themselves (their children do, Merge service).
    virtual void Merge(const CloudDictionary& /*childData*/) {}

protected:
    explicit LocalDataParent(std::string nodeLabel) : LocalDataBase(std::move(nodeLabel)) {}

private:
    std::vector<std::shared_ptr<LocalDataBase>> children_;
};

}  // namespace liveops
