/*
 * Turns a module record into JSON text and back. Writing makes one array per typed list, each
 * non-null node becoming a flat object; reading checks the outer object, then each entry, and
 * builds a new node from it. The error string is filled at the innermost failure and gains its
 * context on the way out. List order is kept both ways, which matters because the lookup by full
 * label keeps the first of two equal labels. Nothing here rebuilds that lookup after a read.
 */
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"

namespace liveops {

namespace {

using Ordered = nlohmann::ordered_json;

// JSON has no number for NaN or the infinities: they are stored as these texts, which
// ReadValue(float) accepts, so that a save never writes what its reader refuses.
constexpr const char* kNaNText = "NaN";
constexpr const char* kInfinityText = "Infinity";
constexpr const char* kMinusInfinityText = "-Infinity";

template <class T>
Ordered StoredValueJson(const T& value) {
    return Ordered(value);
}

// Declared ahead of ListToJson because a specialization must be visible before its first use; the
// float list would otherwise be tied to the general template.
template <>
Ordered StoredValueJson<float>(const float& value) {
    // Left as numbers, these values would be dumped as null, which ReadValue(float) refuses, so
    // one of them would make the whole record unreadable.
    if (std::isnan(value)) return kNaNText;
    if (std::isinf(value)) return value > 0 ? kInfinityText : kMinusInfinityText;
    // The float is widened to double without loss, so 0.1f is written as 0.10000000149011612 and
    // narrows back to the same float.
    return Ordered(value);
}

// Null nodes are skipped, so the array can be shorter than the list. The merge type is not
// written.
template <class T>
Ordered ListToJson(const std::vector<std::shared_ptr<LocalData<T>>>& list) {
    Ordered out = Ordered::array();
    for (const auto& node : list) {
        if (!node) continue;
        Ordered entry = Ordered::object();
        entry["label"] = node->label;
        entry["prefix"] = node->prefix;
        entry["m_fullLabel"] = node->m_fullLabel;
        entry["m_storedValue"] = StoredValueJson(node->m_storedValue);
        out.push_back(std::move(entry));
    }
    return out;
}

// The library reports a non-negative parsed integer as both integer and unsigned, so 5 takes the
// second branch and -5 the first. 2147483648 is refused rather than wrapped, and so is 1.0, which
// is a floating-point number even though its value is whole.
bool ReadValue(const engine::Json& v, int32_t& out) {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        int64_t x = v.get<int64_t>();
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    if (v.is_number_unsigned()) {
        uint64_t x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    return false;
}

// Unsigned is tested first because is_number_integer is also true for it: 9223372036854775808
// would otherwise reach the signed branch and turn negative.
bool ReadValue(const engine::Json& v, int64_t& out) {
    if (v.is_number_unsigned()) {
        uint64_t x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(x);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    return false;
}

bool ReadValue(const engine::Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

// Texts are held to the binary form's limit, so that every record read from JSON can be
// saved in the binary form and read back.
bool ReadValue(const engine::Json& v, std::string& out) {
    if (!v.is_string() || v.get_ref<const std::string&>().size() > BinaryLimits::kMaxTextBytes) return false;
    out = v.get<std::string>();
    return true;
}

// Accepts the three special texts, matched exactly including case, or any JSON number, so an
// integer 3 reads as 3.0f.
bool ReadValue(const engine::Json& v, float& out) {
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        if (text == kNaNText) out = std::numeric_limits<float>::quiet_NaN();
        else if (text == kInfinityText) out = std::numeric_limits<float>::infinity();
        else if (text == kMinusInfinityText) out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (!v.is_number()) return false;
    double x = v.get<double>();
    // The range is checked while the value is still a double, since narrowing one beyond float's
    // range is undefined. 1e39 is refused; a number with more digits than a float holds is merely
    // rounded.
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(x);
    return true;
}

// Appends to `out` without clearing it. An absent or null member counts as an empty list, and on
// failure the entries read before the bad one remain in `out`.
template <class T>
bool ReadList(const engine::Json& object, const char* member, std::vector<std::shared_ptr<LocalData<T>>>& out,
              std::string& error) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + member + "\" is not an array";
        return false;
    }
    if (it->size() > BinaryLimits::kMaxNodes) {
        error = std::string("\"") + member + "\" holds more entries than the limit";
        return false;
    }
    size_t index = 0;
    for (const auto& entry : *it) {
        // The index is zero-based and counts every array element, so a fault in the third int
        // record is reported at "serializedStoredIntData"[2].
        std::string where = std::string("\"") + member + "\"[" + std::to_string(index++) + "]";
        if (!entry.is_object()) {
            error = where + " is not an object";
            return false;
        }
        std::string label, prefix, fullLabel;
        auto text = [&](const char* name, std::string& into) {
            auto m = entry.find(name);
            if (m == entry.end() || m->is_null()) return true;  // an absent text reads as empty
            // The size is checked through a reference, so an overlong text is refused before it is
            // copied.
            if (!m->is_string() || m->get_ref<const std::string&>().size() > BinaryLimits::kMaxTextBytes) return false;
            into = m->get<std::string>();
            return true;
        };
        if (!text("label", label) || !text("prefix", prefix) || !text("m_fullLabel", fullLabel)) {
            error = where + ": a label member is not a string or is longer than the limit";
            return false;
        }
        auto value = entry.find("m_storedValue");
        // Unlike the labels, the value has no default: a missing or null one fails the read
        // instead of becoming zero.
        T stored{};
        if (value == entry.end() || !ReadValue(*value, stored)) {
            error = where + ": \"m_storedValue\" is missing or not a valid value of its list's type";
            return false;
        }
        // The full label is taken as stored, not rebuilt from prefix and label. It may be empty
        // here; LoadStoredSerializedData later skips such a record.
        out.push_back(LocalData<T>::Record(std::move(label), std::move(prefix), std::move(fullLabel),
                                           std::move(stored), MergeType::Local));
    }
    return true;
}

}  // namespace

// Member order follows the order of assignment, which the ordered JSON type keeps. Non-ASCII text
// stays as UTF-8, and invalid UTF-8 bytes are written as the replacement character instead of
// making dump throw, so such a text reads back changed.
std::string RecordToJsonText(const LocalSaveData& record, bool pretty) {
    const auto& s = record.serializedData;
    Ordered lists = Ordered::object();
    lists["serializedStoredIntData"] = ListToJson(s.serializedStoredIntData);
    lists["serializedStoredBoolData"] = ListToJson(s.serializedStoredBoolData);
    lists["serializedStoredLongData"] = ListToJson(s.serializedStoredLongData);
    lists["serializedStoredStringData"] = ListToJson(s.serializedStoredStringData);
    lists["serializedStoredFloatData"] = ListToJson(s.serializedStoredFloatData);
    Ordered root = Ordered::object();
    root["saveDataModuleName"] = record.saveDataModuleName;
    root["serializedData"] = std::move(lists);
    return root.dump(pretty ? 4 : -1, ' ', false, Ordered::error_handler_t::replace);
}

// The chain stops at the first list that fails, leaving `out` partly filled, so a caller must
// discard it on false.
bool ListsFromJson(const engine::Json& object, LocalSaveDataSerialized& out, std::string& error) {
    if (!object.is_object()) {
        error = "the stored lists are not an object";
        return false;
    }
    return ReadList(object, "serializedStoredIntData", out.serializedStoredIntData, error) &&
           ReadList(object, "serializedStoredBoolData", out.serializedStoredBoolData, error) &&
           ReadList(object, "serializedStoredLongData", out.serializedStoredLongData, error) &&
           ReadList(object, "serializedStoredStringData", out.serializedStoredStringData, error) &&
           ReadList(object, "serializedStoredFloatData", out.serializedStoredFloatData, error);
}

// `out.record` is set only after all checks pass, so each failure returns a null record with its
// message. Members other than the two looked up are ignored.
RecordRead RecordFromJson(const engine::Json& json, std::string_view source) {
    RecordRead out;
    auto fail = [&](const std::string& why) {
        out.error = std::string(source) + ": " + why;
        return out;
    };
    if (!json.is_object()) return fail("not a save module record (not an object)");
    auto name = json.find("saveDataModuleName");
    if (name == json.end() || !name->is_string()) return fail("\"saveDataModuleName\" is missing or not a string");
    auto lists = json.find("serializedData");
    if (lists == json.end() || !lists->is_object()) return fail("\"serializedData\" is missing or not an object");
    auto record = std::make_shared<LocalSaveData>(name->get<std::string>());
    std::string error;
    // Context is added from the inside out, giving for example: source: "serializedData":
    // "serializedStoredIntData"[2] is not an object.
    if (!ListsFromJson(*lists, record->serializedData, error)) return fail("\"serializedData\": " + error);
    out.record = std::move(record);
    return out;
}

RecordRead RecordFromJsonText(std::string_view text, std::string_view source) {
    engine::JsonParse parsed = engine::ParseJson(text, source);
    if (!parsed) {
        RecordRead out;
        // Passed on without the source prefix, since ParseJson was given the source itself.
        out.error = parsed.error;
        return out;
    }
    return RecordFromJson(*parsed.value, source);
}

}  // namespace liveops
