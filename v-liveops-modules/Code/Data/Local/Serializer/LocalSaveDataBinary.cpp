/*
 * Converts a save record to a compact byte string and back. Writing produces version 2: a header,
 * the tree depth first, values outside the tree, then the typed lists and the lookup expressed
 * through node numbers. Reading accepts versions 1 and 2, checks counts, indices and labels on the
 * way, and yields either a full record or an error text. Node numbers, prefix numbers and list
 * runs follow from the order of the bytes and are not stored with the nodes, so the writing and
 * the reading side have to change together.
 */
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"

namespace liveops {

namespace {

// Four bytes without a terminator, so they are written and compared by length and not as a C
// string.
constexpr char kMagic[4] = {'N', 'V', 'S', 'D'};
// Accepted by the reader only; the writer puts version 2 in the header.
constexpr uint8_t kVersion1 = 1;
constexpr uint8_t kVersion2 = 2;

// The node byte of version 2: the kind in bits 0-2, the merge type in bits 3-4, bit 5
// set when the full label is not prefix + label and follows as a text.
constexpr uint8_t kExplicitFullLabel = 1u << 5;

// Bytes are put through a cursor into a buffer that grows in large steps: a node asks
// once for the most room it can take, then its bytes go in without a check each. The
// buffer is not cleared beforehand; only the bytes written are handed out.
class Writer {
public:
    // A cursor with room for at least `n` more bytes; Commit(cursor) ends the step.
    char* Room(size_t n) {
        // size_ stays at or below capacity_, so the subtraction cannot wrap around.
        if (capacity_ - size_ < n) [[unlikely]]
            Grow(n);
        // The cursor is good until the buffer grows. Asking again before Commit gives the same
        // position, so one step has to end before the next begins.
        return buffer_.get() + size_;
    }
    void Commit(const char* cursor) { size_ = static_cast<size_t>(cursor - buffer_.get()); }
    size_t size() const { return size_; }
    void Reserve(size_t n) {
        if (capacity_ - size_ < n) Grow(n);
    }
    // Copies the written bytes out; the buffer stays with the writer.
    std::string Take() const { return std::string(buffer_.get(), size_); }

    // Little-endian fixed widths, LEB128 numbers (seven bits a byte, low bits first) and
    // texts as a LEB128 length and the bytes. At most 5 bytes a number up to 32 bits, 10
    // up to 64.
    static char* PutU8(char* p, uint8_t v) {
        *p = static_cast<char>(v);
        return p + 1;
    }
    static char* PutU32(char* p, uint32_t v) {
        // Shifting makes the layout independent of the host's byte order: 0x01020304 is written as
        // 04 03 02 01.
        for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(static_cast<uint8_t>(v >> (8 * i)));
        return p + 4;
    }
    static char* PutU64(char* p, uint64_t v) {
        for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(static_cast<uint8_t>(v >> (8 * i)));
        return p + 8;
    }
    static char* PutVar(char* p, uint64_t v) {
        // The high bit says that another byte follows. 300 becomes AC 02: the low seven bits
        // (0x2C) with the high bit set, then 300 >> 7 = 2.
        while (v >= 0x80) {
            *p++ = static_cast<char>(static_cast<uint8_t>(v) | 0x80);
            v >>= 7;
        }
        *p++ = static_cast<char>(v);
        return p;
    }
    static char* PutText(char* p, std::string_view s) {
        p = PutVar(p, s.size());
        const size_t n = s.size();
        const char* from = s.data();
        // Short texts (most labels) as two overlapping words, without a call.
        if (n >= 8 && n <= 16) {
            // For 10 bytes the first copy covers 0-7 and the second 2-9; for exactly 8 both cover
            // the same bytes. Neither writes beyond the text, so the room asked for still holds.
            std::memcpy(p, from, 8);
            std::memcpy(p + n - 8, from + n - 8, 8);
        } else {
            std::memcpy(p, from, n);
        }
        return p + n;
    }

    void U8(uint8_t v) { Commit(PutU8(Room(1), v)); }
    void U32(uint32_t v) { Commit(PutU32(Room(4), v)); }
    void Var(uint64_t v) { Commit(PutVar(Room(10), v)); }
    void ShortText(std::string_view s) { Commit(PutText(Room(10 + s.size()), s)); }
    void Bytes(const char* data, size_t n) {
        char* p = Room(n);
        std::memcpy(p, data, n);
        Commit(p + n);
    }
    // Overwrites bytes that are already written and leaves the size alone. It takes an offset
    // because a pointer kept from earlier could refer to a buffer that has since been replaced.
    void PatchU32(size_t at, uint32_t v) { PutU32(buffer_.get() + at, v); }

private:
    [[gnu::noinline]] void Grow(size_t n) {
        // Doubling alone may be too little, as on the first call or for a long text: with capacity
        // 64, size 60 and n 100 the result is max(128, 160) = 160.
        const size_t capacity = std::max(capacity_ * 2, size_ + n);
        // Plain new char[] leaves the bytes uninitialised, whereas std::make_unique would clear
        // them.
        std::unique_ptr<char[]> bigger(new char[capacity]);
        // On the first growth there is no old buffer, and memcpy must not be given a null source.
        if (size_ > 0) std::memcpy(bigger.get(), buffer_.get(), size_);
        buffer_ = std::move(bigger);
        capacity_ = capacity;
    }
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

// Whether two byte runs are equal, a word at a time with the last word overlapping:
// labels and prefixes are mostly under 32 bytes, where a call to memcmp costs more than
// the comparison.
inline bool SameBytes(const char* a, const char* b, size_t n) {
    // Loading through memcpy works at any alignment and breaks no aliasing rule, unlike a cast of
    // the pointer.
    auto word8 = [](const char* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    auto word4 = [](const char* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    if (n >= 8) {
        // The strict comparison leaves the last word to the return below. For n = 20 the loop
        // compares bytes 0-7 and 8-15, then the return compares 12-19.
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word8(a + i) != word8(b + i)) return false;
        return word8(a + n - 8) == word8(b + n - 8);
    }
    // Covers 4 to 7 bytes with two overlapping words: for n = 6 these are bytes 0-3 and 2-5.
    if (n >= 4) return word4(a) == word4(b) && word4(a + n - 4) == word4(b + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
inline bool SameText(const std::string& a, const std::string& b) {
    // The sizes must match first, because SameBytes reads the same number of bytes from both
    // sides.
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// Reads from a view it does not own, so the bytes must outlive the reader and the views it
// returns. Errors stick: after the first one, reads return zero or an empty text and the position
// stays put. Callers can therefore read several fields in a row and check ok() once, but must
// check before they use a value as an index or size.
class Reader {
public:
    explicit Reader(std::string_view bytes) : data_(bytes) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    void Fail(const std::string& why) {
        // Only the first failure is kept, with its position; later ones are mere consequences of
        // it.
        if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
    }
    uint8_t U8() {
        // The comma operator records the error and then gives the value to return, since Fail
        // itself returns nothing.
        if (!ok() || remaining() < 1) return Fail("unexpected end"), 0;
        return static_cast<uint8_t>(data_[pos_++]);
    }
    uint32_t U32() {
        // Takes all four bytes or none, so a cut-off number does not move the position.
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
        // Texts read here have a fixed four-byte length, unlike the LEB128 length in ShortText.
        uint32_t n = U32();
        if (!ok()) return {};
        // Both length checks come before the string is built, so a damaged length does not lead to
        // a huge allocation.
        if (n > BinaryLimits::kMaxTextBytes) return Fail("text longer than the limit"), std::string();
        if (n > remaining()) return Fail("text runs past the end"), std::string();
        std::string s(data_.substr(pos_, n));
        pos_ += n;
        return s;
    }
    uint32_t Var() {
        uint32_t v = 0;
        // At most five bytes are read, with shifts of 0, 7, 14, 21 and 28.
        for (int shift = 0; shift < 35; shift += 7) {
            if (!ok() || remaining() < 1) return Fail("unexpected end"), 0;
            const uint8_t b = static_cast<uint8_t>(data_[pos_++]);
            // The fifth byte has room for bits 28-31 only, so a value above 0x0F would overflow or
            // ask for a sixth byte. The largest number, 4294967295, is FF FF FF FF 0F.
            if (shift == 28 && b > 0x0F) return Fail("number out of range"), 0;
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail("number out of range"), 0;
    }
    // Returns a view into the input without a copy; a caller that keeps the text has to make a
    // string of it.
    std::string_view ShortText() {
        uint32_t n = Var();
        if (!ok()) return {};
        if (n > BinaryLimits::kMaxTextBytes) return Fail("text longer than the limit"), std::string_view();
        if (n > remaining()) return Fail("text runs past the end"), std::string_view();
        std::string_view s = data_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    // A count of items of at least `minItemBytes` each, checked against what remains.
    uint32_t VarCount(size_t minItemBytes, size_t cap) {
        uint32_t n = Var();
        // The product is formed in 64 bits so that it cannot wrap. A count of 1000 items of at
        // least 3 bytes is refused unless 3000 bytes remain, which keeps what callers reserve in
        // proportion to the input.
        if (ok() && (n > cap || static_cast<uint64_t>(n) * minItemBytes > remaining())) Fail("count out of range");
        return ok() ? n : 0;
    }
    // The same check as VarCount for a count stored in four fixed bytes.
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

// Serves both versions for the fixed-width types. Its text branch is for version 1 only, as
// version 2 stores text lengths differently.
template <class T>
T ReadValue(Reader& r) {
    T value{};
    if constexpr (std::is_same_v<T, int32_t>) value = static_cast<int32_t>(r.U32());
    else if constexpr (std::is_same_v<T, bool>) {
        uint8_t b = r.U8();
        // Bytes other than 0 and 1 are refused and not taken as true.
        if (b > 1) r.Fail("bad bool value");
        value = b == 1;
    } else if constexpr (std::is_same_v<T, int64_t>) value = static_cast<int64_t>(r.U64());
    else if constexpr (std::is_same_v<T, std::string>) value = r.Text();
    else {
        uint32_t bits = r.U32();
        // Copies the bit pattern, so a float comes back exactly as it was stored, NaN included.
        std::memcpy(&value, &bits, 4);
    }
    return value;
}

// Version 1: the value, then the merge-type byte.
template <class T>
std::shared_ptr<LocalData<T>> ReadValueNode(Reader& r, std::string label, std::string prefix, std::string full) {
    T value = ReadValue<T>(r);
    uint8_t merge = r.U8();
    // Checked before the cast to MergeType below, so values other than 0 to 2 do not get into a
    // record.
    if (merge > 2) r.Fail("bad merge type");
    if (!r.ok()) return nullptr;
    return LocalData<T>::Record(std::move(label), std::move(prefix), std::move(full), std::move(value),
                                static_cast<MergeType>(merge));
}

// ---- Version 2 ---------------------------------------------------------------------------

// A value's bytes, and the most it can take.
template <class T>
size_t ValueRoom(const LocalData<T>& node) {
    // Must not be smaller than what PutValue writes, since nothing checks the room again after
    // this.
    if constexpr (std::is_same_v<T, std::string>) return 10 + node.m_storedValue.size();
    else return 8;
}
template <class T>
char* PutValue(char* p, const LocalData<T>& node) {
    const T& v = node.m_storedValue;
    if constexpr (std::is_same_v<T, int32_t>) return Writer::PutU32(p, static_cast<uint32_t>(v));
    else if constexpr (std::is_same_v<T, bool>) return Writer::PutU8(p, v ? 1 : 0);
    else if constexpr (std::is_same_v<T, int64_t>) return Writer::PutU64(p, static_cast<uint64_t>(v));
    else if constexpr (std::is_same_v<T, std::string>) return Writer::PutText(p, v);
    else {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Writer::PutU32(p, bits);
    }
}

// Maps the five value kinds to slots 0-4, which needs them to be consecutive in the enum. The
// writer puts out the lists by slot while the reader names them as Int, Bool, Long, String, Float,
// so the enum has to keep that order too.
constexpr size_t KindSlot(LocalDataKind kind) { return static_cast<size_t>(kind) - static_cast<size_t>(LocalDataKind::Int); }

template <class T>
const std::vector<std::shared_ptr<LocalData<T>>>& ListOf(const LocalSaveDataSerialized& s) {
    if constexpr (std::is_same_v<T, int32_t>) return s.serializedStoredIntData;
    else if constexpr (std::is_same_v<T, bool>) return s.serializedStoredBoolData;
    else if constexpr (std::is_same_v<T, int64_t>) return s.serializedStoredLongData;
    else if constexpr (std::is_same_v<T, std::string>) return s.serializedStoredStringData;
    else return s.serializedStoredFloatData;
}

// Writes one record once: counters, node numbers and the prefix table build up during Write and
// are not reset. It keeps a reference to the record, and pointers and views into its nodes, so the
// record must stay alive and unchanged meanwhile.
class RecordWriter {
public:
    explicit RecordWriter(const LocalSaveData& record) : record_(record) {}

    std::string Write() {
        const auto& s = record_.serializedData;
        const size_t expected = s.ListedCount() + record_.storedData.size() + 16;
        // Only an estimate to avoid repeated growth; Room still enlarges the buffer if the nodes
        // need more.
        w_.Reserve(40 * expected + 64);  // most values take less
        w_.Bytes(kMagic, 4);
        w_.U8(kVersion2);
        w_.ShortText(record_.saveDataModuleName);
        // The place is remembered as an offset, and the count has a fixed width, so it can be
        // filled in later without moving what follows.
        const size_t countAt = w_.size();
        w_.U32(0);  // the node count, known after the walk
        uint32_t roots = 0;
        // Empty roots are left out of the count just as the loop below leaves them out of the
        // bytes; the two have to agree.
        for (const auto& root : record_.storedData) roots += root ? 1 : 0;
        w_.U32(roots);
        for (const auto& root : record_.storedData)
            if (root) Tree(*root);

        // Each list as its longest run of the tree's values of that kind, in tree order
        // (measured during the walk), then whatever follows by node index (records of a
        // load not in the tree).
        std::vector<const LocalDataBase*> tails[5];
        const size_t* runs = runs_;
        // Collects what follows the run. If the tree holds a, b, c and the list is a, b, x, the
        // run is 2 and the tail is x. Empty entries are dropped.
        auto split = [&](const auto& list, LocalDataKind kind) {
            const size_t k = KindSlot(kind);
            for (size_t i = runs_[k]; i < list.size(); ++i)
                if (list[i]) tails[k].push_back(list[i].get());
        };
        split(s.serializedStoredIntData, LocalDataKind::Int);
        split(s.serializedStoredBoolData, LocalDataKind::Bool);
        split(s.serializedStoredLongData, LocalDataKind::Long);
        split(s.serializedStoredStringData, LocalDataKind::String);
        split(s.serializedStoredFloatData, LocalDataKind::Float);
        const bool lookupFromLists = LookupIsRebuiltFromLists();

        // When the runs cover every list and the lookup needs no entries, no node number is
        // written and the whole index is skipped.
        bool needIndex = !lookupFromLists && !s.storedDataFromDeserialization.empty();
        for (const auto& tail : tails) needIndex = needIndex || !tail.empty();
        if (needIndex) {
            order_.reserve(count_);
            for (const auto& root : record_.storedData)
                if (root) Collect(*root);
            index_.reserve(order_.size() * 2);
            // Tree nodes get their position in Collect's order, which is the order in which they
            // were written and in which the reader will number them.
            for (size_t i = 0; i < order_.size(); ++i) index_.emplace(order_[i], static_cast<uint32_t>(i));
            // Values outside the tree are written here, directly after it, and take the numbers
            // that follow.
            for (const auto& tail : tails)
                for (const LocalDataBase* node : tail) Extra(*node);
            if (!lookupFromLists)
                for (const auto& [key, node] : s.storedDataFromDeserialization)
                    if (node && node->isValue()) Extra(*node);
        }
        // Filled in only now because the nodes written by Extra count as well.
        w_.PatchU32(countAt, count_);

        for (size_t k = 0; k < 5; ++k) {
            w_.Var(runs[k]);
            w_.Var(tails[k].size());
            // Each tail node was either collected from the tree or added by Extra, so at() finds
            // it.
            for (const LocalDataBase* node : tails[k]) w_.Var(index_.at(node));
        }
        if (lookupFromLists) {
            w_.U8(1);
        } else {
            w_.U8(0);
            uint32_t n = 0;
            // Uses the same filter as the loop below; a difference would make the reader expect
            // the wrong number of entries.
            for (const auto& [key, node] : s.storedDataFromDeserialization) n += node && node->isValue() ? 1 : 0;
            w_.Var(n);
            for (const auto& [key, node] : s.storedDataFromDeserialization) {
                if (!node || !node->isValue()) continue;
                w_.Var(index_.at(node.get()));
                // Most of an entry can be saved when the key is the node's own full label: a 0
                // byte then stands for it and the text is left out.
                const bool ownKey = key == node->m_fullLabel;
                w_.U8(ownKey ? 0 : 1);
                if (!ownKey) w_.ShortText(key);
            }
        }
        return w_.Take();
    }

private:
    // Writes one node without its children and counts it. The casts rely on kind naming the node's
    // real type; kinds without a value fall to the default branch.
    void Node(const LocalDataBase& node, LocalDataKind kind) {
        switch (kind) {
            case LocalDataKind::Int: return Value(static_cast<const LocalDataInt&>(node));
            case LocalDataKind::Bool: return Value(static_cast<const LocalDataBool&>(node));
            case LocalDataKind::Long: return Value(static_cast<const LocalDataLong&>(node));
            case LocalDataKind::String: return Value(static_cast<const LocalDataString&>(node));
            case LocalDataKind::Float: return Value(static_cast<const LocalDataFloat&>(node));
            default: {
                const bool ownFull = OwnFullLabel(node);
                char* out = w_.Room(NodeRoom(node, ownFull));
                w_.Commit(Head(out, node, static_cast<uint8_t>(kind), ownFull));
                ++count_;
            }
        }
    }
    template <class T>
    void Value(const LocalData<T>& node) {
        constexpr LocalDataKind kind = LocalData<T>::kKind;
        const bool ownFull = OwnFullLabel(node);
        // One request covers head and value together, because the Put calls that follow do not
        // check for space.
        char* out = w_.Room(NodeRoom(node, ownFull) + ValueRoom(node));
        const auto merge = static_cast<uint8_t>(node.mergeType());
        // The merge type sits above the three kind bits: merge type 2 adds 2 << 3 = 16 to the
        // byte.
        out = Head(out, node, static_cast<uint8_t>(static_cast<uint8_t>(kind) | (merge << 3)), ownFull);
        w_.Commit(PutValue(out, node));
        ++count_;
        // Values outside the tree must not count here, as they would distort the runs that the
        // lists are written with.
        if (inTree_) {
            constexpr size_t k = KindSlot(kind);
            const auto& list = ListOf<T>(record_.serializedData);
            const size_t t = seen_[k]++;
            // The run grows only while each earlier tree value of this kind matched its place in
            // the list. After one mismatch t has moved past runs_[k], so the two are never equal
            // again.
            if (runs_[k] == t && t < list.size() && list[t].get() == &node) ++runs_[k];
        }
    }
    static bool OwnFullLabel(const LocalDataBase& node) {
        const std::string& full = node.m_fullLabel;
        const size_t p = node.prefix.size();
        // The size is compared first, so the slices below stay inside the full label. With prefix
        // "a/" and label "b", the full label "a/b" matches and need not be stored.
        return full.size() == p + node.label.size() && SameBytes(full.data(), node.prefix.data(), p) &&
               SameBytes(full.data() + p, node.label.data(), node.label.size());
    }
    // The most bytes of a node's byte, label, prefix (a reference or a new text) and full label.
    static size_t NodeRoom(const LocalDataBase& node, bool ownFull) {
        // The 20 allows ten bytes for the prefix reference and ten for the length of a new prefix
        // text.
        return 1 + 10 + node.label.size() + 20 + node.prefix.size() + (ownFull ? 0 : 10 + node.m_fullLabel.size());
    }
    // The order here, byte, label, prefix and full label, is the one in which RecordReader::Node
    // reads them back.
    char* Head(char* out, const LocalDataBase& node, uint8_t kindAndMerge, bool ownFull) {
        out = Writer::PutU8(out, static_cast<uint8_t>(kindAndMerge | (ownFull ? 0 : kExplicitFullLabel)));
        out = Writer::PutText(out, node.label);
        out = Prefix(out, node.prefix);
        return ownFull ? out : Writer::PutText(out, node.m_fullLabel);
    }
    // Depth first, a parent before its children.
    void Tree(const LocalDataBase& node) {
        const LocalDataKind kind = node.kind();
        Node(node, kind);
        if (kind != LocalDataKind::Parent) return;
        const auto& children = static_cast<const LocalDataParent&>(node).localDatas();
        uint32_t n = 0;
        // Empty children are skipped both here and in the loop below, so the count matches the
        // nodes that follow.
        for (const auto& child : children) n += child ? 1 : 0;
        w_.Var(n);
        // Nodes lie apart in memory: ask for the next ones (and their full labels) while
        // this one is written, so a wide parent does not wait on each in turn.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < children.size(); ++i) {
            // Prefetching a null address does no harm, but the next request reads through the
            // pointer and so needs its null check. At child 8 this asks for node 16 and for the
            // label of node 12, whose node was asked for at child 4.
            if (i + kAhead < children.size()) __builtin_prefetch(children[i + kAhead].get());
            if (i + kAhead / 2 < children.size() && children[i + kAhead / 2])
                __builtin_prefetch(children[i + kAhead / 2]->m_fullLabel.data());
            if (children[i]) Tree(*children[i]);
        }
    }
    // A node outside the tree (a value only the lists or the lookup hold), written once.
    void Extra(const LocalDataBase& node) {
        // Never set back to true, so the whole tree has to be written before the first call.
        inTree_ = false;
        // Nothing is inserted when the node is already in the tree or was added before; otherwise
        // its number is the count of nodes so far.
        if (index_.emplace(&node, static_cast<uint32_t>(order_.size())).second) {
            order_.push_back(&node);
            Node(node, node.kind());
        }
    }
    // The tree's nodes in the order Tree writes them, for an index by node.
    void Collect(const LocalDataBase& node) {
        // Has to visit nodes exactly as Tree does, parent first and without empty children, or
        // every later index would point to the wrong node.
        order_.push_back(&node);
        if (node.kind() != LocalDataKind::Parent) return;
        for (const auto& child : static_cast<const LocalDataParent&>(node).localDatas())
            if (child) Collect(*child);
    }
    // 0 and a text for a prefix not seen before, else 1 + its index in the table (at
    // most 10 + the prefix's size bytes).
    char* Prefix(char* out, const std::string& prefix) {
        // A run of nodes with the same prefix repeats the last reference without hashing the text.
        if (lastPrefix_ && SameText(*lastPrefix_, prefix)) return Writer::PutVar(out, lastPrefixRef_);
        // References start at 1 because 0 announces a new text. The first prefix is written as 0
        // and its text, its next use as 1, and the second distinct prefix becomes 2.
        auto [it, added] = prefixes_.emplace(prefix, static_cast<uint32_t>(prefixes_.size() + 1));
        out = added ? Writer::PutText(Writer::PutVar(out, 0), prefix) : Writer::PutVar(out, it->second);
        lastPrefix_ = &prefix;
        lastPrefixRef_ = it->second;
        return out;
    }
    // True when the lookup holds exactly what rebuilding it from the lists would give:
    // each listed record with a full label under that label, no label twice.
    bool LookupIsRebuiltFromLists() const {
        const auto& s = record_.serializedData;
        const auto& lookup = s.storedDataFromDeserialization;
        // An empty lookup is written out as a list of no entries; telling the reader to rebuild it
        // could fill it from the lists.
        if (lookup.empty()) return false;
        size_t matched = 0;
        bool same = true;
        auto check = [&](const auto& list) {
            for (const auto& r : list) {
                if (!same) return;
                if (!r || r->m_fullLabel.empty()) continue;
                auto it = lookup.find(r->m_fullLabel);
                // Compares the record itself and not just the label, so another object under the
                // same label counts as a difference.
                if (it == lookup.end() || it->second != r) same = false;
                ++matched;
            }
        };
        check(s.serializedStoredIntData);
        check(s.serializedStoredBoolData);
        check(s.serializedStoredLongData);
        check(s.serializedStoredStringData);
        check(s.serializedStoredFloatData);
        // The totals must agree too: with 3 listed records all found in a lookup of 4, one entry
        // would be lost by rebuilding. A record listed twice also makes them differ.
        return same && matched == lookup.size();
    }

    const LocalSaveData& record_;
    Writer w_;
    uint32_t count_ = 0;  // nodes written
    bool inTree_ = true;
    // Per kind: the tree's values seen, and how many of them lead the kind's list.
    size_t seen_[5] = {};
    size_t runs_[5] = {};
    std::vector<const LocalDataBase*> order_;  // by node index, only when an index is needed
    std::unordered_map<const LocalDataBase*, uint32_t> index_;
    // The keys are views of the nodes' own prefix strings, not copies.
    std::unordered_map<std::string_view, uint32_t> prefixes_;
    const std::string* lastPrefix_ = nullptr;
    uint32_t lastPrefixRef_ = 0;
};

// Rebuilds a record from the bytes after the version byte. Nodes are numbered as they are read,
// which is what list and lookup entries refer to. A null result goes with an error left in the
// shared Reader.
class RecordReader {
public:
    explicit RecordReader(Reader& r) : r_(r) {}

    std::shared_ptr<LocalSaveData> Read() {
        auto record = std::make_shared<LocalSaveData>(std::string(r_.ShortText()));
        // Smallest node: its byte, an empty label and a prefix reference.
        nodeCount_ = r_.Count(3, BinaryLimits::kMaxNodes);
        const uint32_t roots = r_.U32();
        // Each root is itself a node, so there cannot be more roots than nodes.
        if (r_.ok() && roots > nodeCount_) r_.Fail("count out of range");
        if (!r_.ok()) return nullptr;
        nodes_.reserve(nodeCount_);
        // The views refer to labels inside the nodes, which nodes_ keeps alive, so moving a root
        // into the record does not disturb them.
        std::unordered_set<std::string_view> labels;
        for (uint32_t k = 0; k < roots && r_.ok(); ++k) {
            auto root = Tree(0);
            if (!root) break;
            if (!labels.insert(root->label).second) {
                r_.Fail("two top-level nodes share a label");
                break;
            }
            record->storedData.push_back(std::move(root));
        }
        // Whatever the count still promises after the tree are values that only the lists or the
        // lookup hold. When this ends without an error, nodes_ has exactly nodeCount_ entries, so
        // later checks against nodeCount_ also bound the vector.
        while (r_.ok() && nodes_.size() < nodeCount_) {
            auto node = Node();
            if (node && !node->isValue()) r_.Fail("a node outside the tree that is not a value");
        }
        if (!r_.ok()) return nullptr;

        auto& s = record->serializedData;
        // The lists have no tag of their own and are told apart by this order alone.
        ReadList(s.serializedStoredIntData);
        ReadList(s.serializedStoredBoolData);
        ReadList(s.serializedStoredLongData);
        ReadList(s.serializedStoredStringData);
        ReadList(s.serializedStoredFloatData);
        const uint8_t mode = r_.U8();
        if (!r_.ok()) return nullptr;
        if (mode == 1) {
            // Needs the five lists to be complete, so it comes after they are read.
            s.LoadStoredSerializedData();
        } else if (mode == 0) {
            // An entry takes at least two bytes: a one-byte index and the byte that tells whether
            // a key follows.
            const uint32_t n = r_.VarCount(2, nodeCount_);
            for (uint32_t k = 0; k < n && r_.ok(); ++k) {
                const uint32_t index = r_.Var();
                const uint8_t keyGiven = r_.U8();
                if (!r_.ok()) break;
                if (index >= nodeCount_ || !nodes_[index]->isValue()) {
                    r_.Fail("lookup entry out of range or not a value");
                    break;
                }
                if (keyGiven > 1) {
                    r_.Fail("bad lookup entry");
                    break;
                }
                std::string key = keyGiven ? std::string(r_.ShortText()) : nodes_[index]->m_fullLabel;
                if (r_.ok() && !s.storedDataFromDeserialization.emplace(std::move(key), nodes_[index]).second)
                    r_.Fail("lookup key appears twice");
            }
        } else {
            r_.Fail("bad lookup form");
        }
        if (!r_.ok()) return nullptr;
        if (!r_.atEnd()) {
            r_.Fail("unexpected bytes after the end of the record");
            return nullptr;
        }
        return record;
    }

private:
    std::shared_ptr<LocalDataBase> Node() {
        // Child counts come from the input as well, so this stops a tree from holding more nodes
        // than the header announced.
        if (nodes_.size() >= nodeCount_) return r_.Fail("more nodes than counted"), nullptr;
        const uint8_t head = r_.U8();
        std::string_view label = r_.ShortText();
        std::string prefix = Prefix();
        if (!r_.ok()) return nullptr;
        const auto kind = static_cast<LocalDataKind>(head & 7);
        const uint8_t merge = (head >> 3) & 3;
        // Bits 6 and 7 have to be zero, merge type 3 does not exist, and kinds below Int carry no
        // merge type. A byte such as 0x40 is therefore refused.
        if ((head & 0xC0) || merge > 2 || (merge != 0 && kind < LocalDataKind::Int))
            return r_.Fail("bad node byte"), nullptr;
        std::string full;
        if (head & kExplicitFullLabel) {
            full = r_.ShortText();
        } else {
            // Prefix "a/" and label "b" give "a/b" again, the case in which the writer leaves the
            // full label out.
            full.reserve(prefix.size() + label.size());
            full.append(prefix).append(label);
        }
        std::shared_ptr<LocalDataBase> node;
        // The unused argument only selects T. On a failed read node stays null, which ends the
        // method below.
        auto value = [&]<class T>(T) {
            T v = ReadValue2<T>();
            if (r_.ok())
                node = LocalData<T>::Record(std::string(label), std::move(prefix), std::move(full), std::move(v),
                                            static_cast<MergeType>(merge));
        };
        switch (kind) {
            case LocalDataKind::Plain: node = LocalDataBase::Create(std::string(label)); break;
            case LocalDataKind::Parent: node = LocalDataParent::Create(std::string(label)); break;
            case LocalDataKind::Int: value(int32_t{}); break;
            case LocalDataKind::Bool: value(bool{}); break;
            case LocalDataKind::Long: value(int64_t{}); break;
            case LocalDataKind::String: value(std::string{}); break;
            case LocalDataKind::Float: value(float{}); break;
            default: r_.Fail("unknown node kind"); break;
        }
        if (!r_.ok() || !node) return nullptr;
        // Plain nodes and parents are created from the label alone, so the other two texts are set
        // here. For values both strings were already moved into the record above.
        if (!node->isValue()) {
            node->prefix = std::move(prefix);
            node->m_fullLabel = std::move(full);
        } else {
            // Taken before the push, so the size is this node's own number. The tree is read
            // before the extra values, so its values come first in each slot.
            byKind_[KindSlot(kind)].push_back(static_cast<uint32_t>(nodes_.size()));
        }
        nodes_.push_back(node);
        return node;
    }
    // Reads a node and, for a parent, its children by recursion. Any failure below returns null
    // all the way up.
    std::shared_ptr<LocalDataBase> Tree(uint32_t depth) {
        auto node = Node();
        if (!node || node->kind() != LocalDataKind::Parent) return node;
        const uint32_t n = r_.VarCount(3, nodeCount_);
        if (!r_.ok()) return nullptr;
        // Checked before descending, which bounds the recursion. Roots are at depth 0, and a
        // parent without children is still accepted at the deepest level.
        if (n > 0 && depth + 1 > BinaryLimits::kMaxDepth) {
            r_.Fail("nodes nested deeper than " + std::to_string(BinaryLimits::kMaxDepth) + " levels");
            return nullptr;
        }
        auto& parent = static_cast<LocalDataParent&>(*node);
        for (uint32_t k = 0; k < n; ++k) {
            auto child = Tree(depth + 1);
            if (!child) return nullptr;
            if (!parent.Register(std::move(child))) {
                r_.Fail("two children of one parent share a label");
                return nullptr;
            }
        }
        return node;
    }
    std::string Prefix() {
        const uint32_t ref = r_.Var();
        if (!r_.ok()) return {};
        if (ref == 0) {
            // A new text takes the next number simply by being appended, in step with the writer's
            // table: the first is reference 1 and sits at index 0.
            prefixes_.emplace_back(r_.ShortText());
            return prefixes_.back();
        }
        if (ref > prefixes_.size()) return r_.Fail("prefix reference out of range"), std::string();
        return prefixes_[ref - 1];
    }
    template <class T>
    T ReadValue2() {
        if constexpr (std::is_same_v<T, std::string>) return std::string(r_.ShortText());
        else return ReadValue<T>(r_);
    }
    // Restores one list: the first run values of its kind in reading order, then a tail given by
    // node number.
    template <class Node>
    void ReadList(std::vector<std::shared_ptr<Node>>& list) {
        const auto& ofKind = byKind_[KindSlot(Node::kKind)];
        const uint32_t run = r_.Var();
        const uint32_t tail = r_.VarCount(1, nodeCount_);
        if (!r_.ok()) return;
        // Has to precede the reserve and the loop, which index ofKind up to run.
        if (run > ofKind.size()) return r_.Fail("list longer than the tree's values of its kind");
        list.reserve(run + tail);
        for (uint32_t i = 0; i < run; ++i) list.push_back(std::static_pointer_cast<Node>(nodes_[ofKind[i]]));
        for (uint32_t k = 0; k < tail && r_.ok(); ++k) {
            const uint32_t index = r_.Var();
            if (!r_.ok()) return;
            // The kind check is what makes the cast below valid.
            if (index >= nodeCount_ || nodes_[index]->kind() != Node::kKind)
                return r_.Fail("list entry of the wrong kind or out of range");
            list.push_back(std::static_pointer_cast<Node>(nodes_[index]));
        }
    }

    Reader& r_;
    uint32_t nodeCount_ = 0;
    std::vector<std::shared_ptr<LocalDataBase>> nodes_;
    std::vector<uint32_t> byKind_[5];
    std::vector<std::string> prefixes_;
};

}  // namespace

std::string RecordToBinary(const LocalSaveData& record) { return RecordWriter(record).Write(); }

BinaryRead RecordFromBinary(std::string_view bytes) {
    BinaryRead out;
    // Clears the record as it sets the error, so a caller never gets a partly read record along
    // with a message.
    auto fail = [&](std::string why) {
        out.record.reset();
        out.error = std::move(why);
        return out;
    };
    if (bytes.size() > BinaryLimits::kMaxFileBytes) return fail("file larger than the limit");
    Reader r(bytes);
    char magic[4] = {};
    r.Raw(magic, 4);
    // Input shorter than four bytes ends up here too and is reported as a bad signature.
    if (!r.ok() || std::memcmp(magic, kMagic, 4) != 0) return fail("not a save module file (bad signature)");
    const uint8_t version = r.U8();
    if (version == kVersion2) {
        RecordReader reader(r);
        out.record = reader.Read();
        return out.record ? out : fail(r.error());
    }
    if (version != kVersion1) return fail("unsupported format version");

    // Version 1 is a flat table: each parent names its children by index, and the roots, five
    // lists and lookup entries follow, also by index. So the nodes are created first and linked
    // afterwards.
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
                    // A child must come later than its parent: node 3 may name 5 but not 2 or
                    // itself. This rules out cycles and lets a single pass below link the tree.
                    if (r.ok() && (c <= i || c >= nodeCount)) r.Fail("child index out of range");
                    children[i].push_back(c);
                }
                break;
            }
            // The texts are passed as copies here because they are still needed after the switch.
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
    // Gives a node to its one owner, a parent or the root list. A node that is never taken stays
    // out of the tree but can still be named by a list or the lookup.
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
        // Only parents had child indices added in the first pass, so the cast is valid for any
        // node that gets this far.
        auto& parent = static_cast<LocalDataParent&>(*nodes[i]);
        for (uint32_t c : children[i]) {
            if (!take(c)) return fail("a node has two owners");
            if (!labels.insert(nodes[c]->label).second) return fail("two children of one parent share a label");
            depth[c] = depth[i] + 1;
            // The label set above has already ruled out duplicates among these children.
            parent.RegisterChecked(nodes[c]);
        }
    }
    labels.clear();
    // Read after the children are linked, so a node that already has a parent is refused as a
    // root.
    uint32_t roots = r.Count(4, nodeCount);
    for (uint32_t k = 0; k < roots && r.ok(); ++k) {
        uint32_t index = r.U32();
        if (!r.ok()) break;
        if (!take(index)) return fail("root index out of range or already owned");
        if (!labels.insert(nodes[index]->label).second) return fail("two top-level nodes share a label");
        record->storedData.push_back(nodes[index]);
    }

    auto value = [&](uint32_t index, LocalDataKind kind) -> std::shared_ptr<LocalDataBase> {
        // Null stands for a bad index as well as a wrong kind, and the match of kinds is what
        // allows the cast in readList.
        if (index >= nodeCount || nodes[index]->kind() != kind) return nullptr;
        return nodes[index];
    };
    auto& s = record->serializedData;
    auto readList = [&](auto& list, LocalDataKind kind) {
        uint32_t n = r.Count(4, nodeCount);
        for (uint32_t k = 0; k < n && r.ok(); ++k) {
            uint32_t index = r.U32();
            auto node = r.ok() ? value(index, kind) : nullptr;
            // A failed read of the index gets here too, but Fail keeps the earlier message.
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
    // The smallest entry is an empty key with its four-byte length, followed by a four-byte index.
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
    // Handed over only after the last check has passed.
    out.record = std::move(record);
    return out;
}

}  // namespace liveops
