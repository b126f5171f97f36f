#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

namespace liveops {

namespace {

constexpr char kMagic[4] = {'N', 'V', 'S', 'D'};
constexpr uint8_t kVersion = 1;

class Writer {
public:
    void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        out.append(s);
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : data_(bytes) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
    }
    uint8_t U8() {
        if (!ok() || remaining() < 1) return Fail("unexpected end"), 0;
        return static_cast<uint8_t>(data_[pos_++]);
    }
    uint32_t U32() {
        if (!ok() || remaining() < 4) return Fail("unexpected end"), 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(data_[pos_++])) << (8 * i);
        return v;
    }
    uint64_t U64() {
        if (!ok() || remaining() < 8) return Fail("unexpected end"), 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(data_[pos_++])) << (8 * i);
        return v;
    }
    std::string Text() {
        uint32_t n = U32();
        if (!ok()) return {};
        if (n > BinaryLimits::kMaxTextBytes) return Fail("text longer than the limit"), std::string();
        if (n > remaining()) return Fail("text runs past the end"), std::string();
        std::string s(data_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    // A count of items of at least `minItemBytes` each, checked against what remains.
    uint32_t Count(size_t minItemBytes, size_t cap) {
        uint32_t n = U32();
        if (ok() && (n > cap || static_cast<uint64_t>(n) * minItemBytes > remaining())) Fail("count out of range");
        return ok() ? n : 0;
    }
    void Raw(char* out, size_t n) {
        if (!ok() || remaining() < n) return Fail("unexpected end");
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
    }

private:
    std::string_view data_;
    std::string error_;
    size_t pos_ = 0;
};

void WriteValue(Writer& w, const LocalDataBase& node) {
    switch (node.kind()) {
        case LocalDataKind::Int:
            w.U32(static_cast<uint32_t>(static_cast<const LocalDataInt&>(node).m_storedValue));
            w.U8(static_cast<uint8_t>(static_cast<const LocalDataInt&>(node).mergeType()));
            break;
        case LocalDataKind::Bool:
            w.U8(static_cast<const LocalDataBool&>(node).m_storedValue ? 1 : 0);
            w.U8(static_cast<uint8_t>(static_cast<const LocalDataBool&>(node).mergeType()));
            break;
        case LocalDataKind::Long:
            w.U64(static_cast<uint64_t>(static_cast<const LocalDataLong&>(node).m_storedValue));
            w.U8(static_cast<uint8_t>(static_cast<const LocalDataLong&>(node).mergeType()));
            break;
        case LocalDataKind::String:
            w.Text(static_cast<const LocalDataString&>(node).m_storedValue);
            w.U8(static_cast<uint8_t>(static_cast<const LocalDataString&>(node).mergeType()));
            break;
        case LocalDataKind::Float: {
            uint32_t bits;
            float f = static_cast<const LocalDataFloat&>(node).m_storedValue;
            std::memcpy(&bits, &f, 4);
            w.U32(bits);
            w.U8(static_cast<uint8_t>(static_cast<const LocalDataFloat&>(node).mergeType()));
            break;
        }
        default: break;
    }
}

struct Indexer {
    std::vector<const LocalDataBase*> order;
    std::unordered_map<const LocalDataBase*, uint32_t> index;
    void Add(const LocalDataBase* node) {
        if (!node || index.count(node)) return;
        index.emplace(node, static_cast<uint32_t>(order.size()));
        order.push_back(node);
    }
    void AddTree(const std::shared_ptr<LocalDataBase>& node) {
        if (!node || index.count(node.get())) return;
        Add(node.get());
        if (node->kind() == LocalDataKind::Parent)
            for (const auto& child : static_cast<const LocalDataParent&>(*node).localDatas()) AddTree(child);
    }
};

template <class T>
std::shared_ptr<LocalData<T>> ReadValueNode(Reader& r, std::string label, std::string prefix, std::string full) {
    T value{};
    if constexpr (std::is_same_v<T, int32_t>) value = static_cast<int32_t>(r.U32());
    else if constexpr (std::is_same_v<T, bool>) {
        uint8_t b = r.U8();
        if (b > 1) r.Fail("bad bool value");
        value = b == 1;
    } else if constexpr (std::is_same_v<T, int64_t>) value = static_cast<int64_t>(r.U64());
    else if constexpr (std::is_same_v<T, std::string>) value = r.Text();
    else {
        uint32_t bits = r.U32();
        std::memcpy(&value, &bits, 4);
    }
    uint8_t merge = r.U8();
    if (merge > 2) r.Fail("bad merge type");
    if (!r.ok()) return nullptr;
    return LocalData<T>::Record(std::move(label), std::move(prefix), std::move(full), std::move(value),
                                static_cast<MergeType>(merge));
}

template <class T>
void WriteList(Writer& w, const std::vector<std::shared_ptr<LocalData<T>>>& list, const Indexer& ix) {
    uint32_t n = 0;
    for (const auto& node : list) n += node ? 1 : 0;
    w.U32(n);
    for (const auto& node : list)
        if (node) w.U32(ix.index.at(node.get()));
}

}  // namespace

std::string RecordToBinary(const LocalSaveData& record) {
    const auto& s = record.serializedData;
    Indexer ix;
    for (const auto& root : record.storedData) ix.AddTree(root);
    for (const auto& node : s.AllListed()) ix.Add(node.get());
    for (const auto& [key, node] : s.storedDataFromDeserialization) ix.Add(node.get());

    Writer w;
    w.out.append(kMagic, 4);
    w.U8(kVersion);
    w.Text(record.saveDataModuleName);
    w.U32(static_cast<uint32_t>(ix.order.size()));
    for (const LocalDataBase* node : ix.order) {
        w.U8(static_cast<uint8_t>(node->kind()));
        w.Text(node->label);
        w.Text(node->prefix);
        w.Text(node->m_fullLabel);
        if (node->isValue()) WriteValue(w, *node);
        if (node->kind() == LocalDataKind::Parent) {
            const auto& children = static_cast<const LocalDataParent&>(*node).localDatas();
            w.U32(static_cast<uint32_t>(children.size()));
            for (const auto& child : children) w.U32(ix.index.at(child.get()));
        }
    }
    w.U32(static_cast<uint32_t>(record.storedData.size()));
    for (const auto& root : record.storedData) w.U32(ix.index.at(root.get()));
    WriteList(w, s.serializedStoredIntData, ix);
    WriteList(w, s.serializedStoredBoolData, ix);
    WriteList(w, s.serializedStoredLongData, ix);
    WriteList(w, s.serializedStoredStringData, ix);
    WriteList(w, s.serializedStoredFloatData, ix);
    w.U32(static_cast<uint32_t>(s.storedDataFromDeserialization.size()));
    for (const auto& [key, node] : s.storedDataFromDeserialization) {
        w.Text(key);
        w.U32(ix.index.at(node.get()));
    }
    return std::move(w.out);
}

BinaryRead RecordFromBinary(std::string_view bytes) {
    BinaryRead out;
    auto fail = [&](std::string why) {
        out.record.reset();
        out.error = std::move(why);
        return out;
    };
    if (bytes.size() > BinaryLimits::kMaxFileBytes) return fail("file larger than the limit");
    Reader r(bytes);
    char magic[4] = {};
    r.Raw(magic, 4);
    if (!r.ok() || std::memcmp(magic, kMagic, 4) != 0) return fail("not a save module file (bad signature)");
    if (r.U8() != kVersion) return fail("unsupported format version");

    auto record = std::make_shared<LocalSaveData>(r.Text());
    // Smallest node: kind byte and three empty texts.
    uint32_t nodeCount = r.Count(13, BinaryLimits::kMaxNodes);
    std::vector<std::shared_ptr<LocalDataBase>> nodes(nodeCount);
    std::vector<std::vector<uint32_t>> children(nodeCount);
    for (uint32_t i = 0; i < nodeCount && r.ok(); ++i) {
        uint8_t kind = r.U8();
        std::string label = r.Text(), prefix = r.Text(), full = r.Text();
        if (!r.ok()) break;
        switch (static_cast<LocalDataKind>(kind)) {
            case LocalDataKind::Plain: nodes[i] = LocalDataBase::Create(label); break;
            case LocalDataKind::Parent: {
                nodes[i] = LocalDataParent::Create(label);
                uint32_t n = r.Count(4, nodeCount);
                for (uint32_t k = 0; k < n && r.ok(); ++k) {
                    uint32_t c = r.U32();
                    if (r.ok() && (c <= i || c >= nodeCount)) r.Fail("child index out of range");
                    children[i].push_back(c);
                }
                break;
            }
            case LocalDataKind::Int: nodes[i] = ReadValueNode<int32_t>(r, label, prefix, full); break;
            case LocalDataKind::Bool: nodes[i] = ReadValueNode<bool>(r, label, prefix, full); break;
            case LocalDataKind::Long: nodes[i] = ReadValueNode<int64_t>(r, label, prefix, full); break;
            case LocalDataKind::String: nodes[i] = ReadValueNode<std::string>(r, label, prefix, full); break;
            case LocalDataKind::Float: nodes[i] = ReadValueNode<float>(r, label, prefix, full); break;
            default: r.Fail("unknown node kind"); break;
        }
        if (r.ok() && nodes[i]) {
            nodes[i]->prefix = std::move(prefix);
            nodes[i]->m_fullLabel = std::move(full);
        }
    }
    if (!r.ok()) return fail(r.error());

    // Children always come after their parent, so one pass in file order knows each
    // parent's depth before its children's. Labels are checked with a set per parent,
    // which keeps the read linear in the number of nodes.
    std::vector<bool> owned(nodeCount, false);
    std::vector<uint32_t> depth(nodeCount, 0);
    auto take = [&](uint32_t index) -> bool {
        if (index >= nodeCount || owned[index]) return false;
        owned[index] = true;
        return true;
    };
    std::unordered_set<std::string_view> labels;
    for (uint32_t i = 0; i < nodeCount; ++i) {
        if (children[i].empty()) continue;
        if (depth[i] + 1 > BinaryLimits::kMaxDepth)
            return fail("nodes nested deeper than " + std::to_string(BinaryLimits::kMaxDepth) + " levels");
        labels.clear();
        auto& parent = static_cast<LocalDataParent&>(*nodes[i]);
        for (uint32_t c : children[i]) {
            if (!take(c)) return fail("a node has two owners");
            if (!labels.insert(nodes[c]->label).second) return fail("two children of one parent share a label");
            depth[c] = depth[i] + 1;
            parent.RegisterChecked(nodes[c]);
        }
    }
    labels.clear();
    uint32_t roots = r.Count(4, nodeCount);
    for (uint32_t k = 0; k < roots && r.ok(); ++k) {
        uint32_t index = r.U32();
        if (!r.ok()) break;
        if (!take(index)) return fail("root index out of range or already owned");
        if (!labels.insert(nodes[index]->label).second) return fail("two top-level nodes share a label");
        record->storedData.push_back(nodes[index]);
    }

    auto value = [&](uint32_t index, LocalDataKind kind) -> std::shared_ptr<LocalDataBase> {
        if (index >= nodeCount || nodes[index]->kind() != kind) return nullptr;
        return nodes[index];
    };
    auto& s = record->serializedData;
    auto readList = [&](auto& list, LocalDataKind kind) {
        uint32_t n = r.Count(4, nodeCount);
        for (uint32_t k = 0; k < n && r.ok(); ++k) {
            uint32_t index = r.U32();
            auto node = r.ok() ? value(index, kind) : nullptr;
            if (!node) return r.Fail("list entry of the wrong kind or out of range");
            using Node = typename std::decay_t<decltype(list)>::value_type::element_type;
            list.push_back(std::static_pointer_cast<Node>(node));
        }
    };
    readList(s.serializedStoredIntData, LocalDataKind::Int);
    readList(s.serializedStoredBoolData, LocalDataKind::Bool);
    readList(s.serializedStoredLongData, LocalDataKind::Long);
    readList(s.serializedStoredStringData, LocalDataKind::String);
    readList(s.serializedStoredFloatData, LocalDataKind::Float);
    uint32_t lookups = r.Count(8, nodeCount);
    for (uint32_t k = 0; k < lookups && r.ok(); ++k) {
        std::string key = r.Text();
        uint32_t index = r.U32();
        if (!r.ok()) break;
        if (index >= nodeCount || !nodes[index]->isValue()) {
            r.Fail("lookup entry out of range or not a value");
            break;
        }
        if (!s.storedDataFromDeserialization.emplace(std::move(key), nodes[index]).second)
            r.Fail("lookup key appears twice");
    }
    if (!r.ok()) return fail(r.error());
    if (!r.atEnd()) return fail("unexpected bytes after the end of the record");
    out.record = std::move(record);
    return out;
}

}  // namespace liveops
