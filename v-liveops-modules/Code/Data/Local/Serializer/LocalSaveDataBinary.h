#pragma once
// The binary form of a module record: our own closed format, not a general object
// graph. It carries the record's name, its live tree, the five lists, the lookup of the
// last load, and for every node its kind, label, prefix, full label and (for values)
// value and merge type. Nothing else can be expressed in it: kinds are fixed tags,
// there are no type names, and callbacks are not stored.
//
// Layout (little-endian), version 2 (written): "NVSD", version byte 2, name; node count
// and root count (32 bits each); the top-level trees depth first, a parent before its
// children; then the values that only the lists or the lookup hold. A node is one byte
// (kind, merge type, whether its full label is given), its label, its prefix (0 and the
// text for a prefix not seen before, else 1 + its place among the prefixes seen), its
// full label when that is not prefix + label, then a value, or for a parent its child
// count. Each of the int, bool, long, string and float lists is the number of leading
// entries that are the tree's values of that kind in tree order, then the node indices
// of the rest; the lookup is either "the lists' rebuild" (byte 1) or its entries (byte 0,
// count, node index and the key when it is not the node's full label). Counts, indices
// and text lengths are LEB128 numbers; a value takes 4 bytes (int, float), 1 (bool), 8
// (long) or a text (string).
//
// Version 1 (still read): node count, then each node (kind byte, label, prefix, full
// label, then for a value its value and merge-type byte, for a parent its child count
// and child indices); root count and root indices; the five lists as counts and node
// indices; the lookup as a count of (full label, node index) pairs; texts are a 32-bit
// length and UTF-8 bytes, and a child's index is always greater than its parent's.
//
// In both, the tree has no cycles, every node has at most one owner, and nothing may
// follow the lookup.
//
// Reading checks every tag, length, count and index against the bytes that remain and
// the caps below, and fails with a message that names the fault and its byte offset.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace liveops {

class LocalSaveData;

struct BinaryLimits {
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr size_t kMaxTextBytes = 1u << 20;
    static constexpr size_t kMaxNodes = 1u << 20;
    // Parent levels above the deepest node (a top-level value is at depth 0).
    static constexpr size_t kMaxDepth = 48;
};

std::string RecordToBinary(const LocalSaveData& record);

struct BinaryRead {
    std::shared_ptr<LocalSaveData> record;  // null on failure
    std::string error;
    explicit operator bool() const { return record != nullptr; }
};
BinaryRead RecordFromBinary(std::string_view bytes);

}  // namespace liveops
