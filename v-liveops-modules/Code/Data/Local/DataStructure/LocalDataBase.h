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
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace liveops {

// The cloud dictionary: label → value or nested dictionary, in insertion order.
using CloudDictionary = nlohmann::ordered_json;

// An index from a text key to the place of an entry in its owner's list, by open
// addressing over the key's hash. Entries are numbered 0, 1, 2, ... as they are added
// (the owner adds them in its list's order) and never removed. It keeps no keys: the
// owner tells whether the entry at a place has the key, so N entries are flat arrays,
// not N allocations, and a big tree stays in the caches. Among entries of one key the
// first added is found first.
class PositionIndex {
public:
    // 32 bits: a slot is 8 bytes, so a big table takes half the cache a wide one would.
    static uint32_t Hash(std::string_view key) {
        const uint64_t wide = std::hash<std::string_view>{}(key);
        const auto h = static_cast<uint32_t>(wide ^ (wide >> 32));
        return h ? h : 1;  // 0 marks an empty slot
    }
    void Clear() {
        slots_.clear();
        hashes_.clear();
    }
    size_t size() const { return hashes_.size(); }
    // Adds the next entry (its place is size() before the call).
    void Add(uint32_t hash) {
        if ((hashes_.size() + 1) * 2 > slots_.size()) Grow();
        Place(hash, static_cast<uint32_t>(hashes_.size()));
        hashes_.push_back(hash);
    }
    // The place of the first entry of `hash` for which has(place) holds. `stale` is set
    // when an entry of that hash was passed that does not have the key (one relabelled
    // since it was added, or the rare other key of the same hash).
    template <class Has>
    std::optional<uint32_t> Find(uint32_t hash, Has has, bool* stale = nullptr) const {
        if (slots_.empty()) return std::nullopt;
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask; slots_[i].hash != 0; i = (i + 1) & mask) {
            if (slots_[i].hash != hash) continue;
            if (has(slots_[i].place)) return slots_[i].place;
            if (stale) *stale = true;
        }
        return std::nullopt;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t place = 0;
    };
    void Place(uint32_t hash, uint32_t place) {
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].hash != 0) i = (i + 1) & mask;
        slots_[i] = Slot{hash, place};
    }
    void Grow() {
        slots_.assign(std::max<size_t>(16, slots_.size() * 2), Slot{});
        for (size_t k = 0; k < hashes_.size(); ++k) Place(hashes_[k], static_cast<uint32_t>(k));
    }
    std::vector<Slot> slots_;       // a power of two, at most half full
    std::vector<uint32_t> hashes_;  // by place, to re-place them in order on growth
};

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

// The first node of `list` labelled `label`, through `index` (whose places are positions
// in `list`); one relabelled since it was indexed is found by the plain search.
std::shared_ptr<LocalDataBase> FindLabelled(const PositionIndex& index,
                                            const std::vector<std::shared_ptr<LocalDataBase>>& list,
                                            std::string_view label);

class LocalDataParent : public LocalDataBase {
public:
    // A parent node; under `parent` registered there (null when the label is taken).
    static std::shared_ptr<LocalDataParent> Create(std::string label, LocalDataParent* parent = nullptr);

    LocalDataKind kind() const override { return LocalDataKind::Parent; }

    // Adds `node` under its label. False when the label is already held.
    bool Register(std::shared_ptr<LocalDataBase> node);
    // Adds `node` without looking for its label among the children: for readers that
    // have checked the labels themselves (a file's parent may hold many children).
    void RegisterChecked(std::shared_ptr<LocalDataBase> node) {
        byLabel_.Add(PositionIndex::Hash(node->label));
        children_.push_back(std::move(node));
        ++registrations_;
    }
    // The child under `childLabel`, or null. One hash lookup.
    std::shared_ptr<LocalDataBase> Find(std::string_view childLabel) const;
    bool Contains(std::string_view childLabel) const { return Find(childLabel) != nullptr; }
    // Children in insertion order.
    const std::vector<std::shared_ptr<LocalDataBase>>& localDatas() const { return children_; }

    void UpdateReference(CloudDictionary& childData) const override;
    // Parents take nothing from a merge themselves (their children do, Merge service).
    virtual void Merge(const CloudDictionary& /*childData*/) {}

    // Counts every child registered under any parent: an index over a whole tree
    // (LocalSaveData's, by full label) knows from it that a tree may have grown.
    static uint64_t registrations() { return registrations_; }

protected:
    explicit LocalDataParent(std::string nodeLabel) : LocalDataBase(std::move(nodeLabel)) {}

private:
    std::vector<std::shared_ptr<LocalDataBase>> children_;
    // By label; places are positions in children_.
    PositionIndex byLabel_;
    static inline uint64_t registrations_ = 0;
};

}  // namespace liveops
