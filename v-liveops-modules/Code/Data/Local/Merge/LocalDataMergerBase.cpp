/*
 * Moves values between a cloud dictionary and the live save tree in both directions. Inward,
 * MergeLocalData raises its two events and offers every top-level entry to every module record;
 * MergeData finds the node, walks down nested dictionaries and converts each value to the node's
 * type. The converters return nullopt for a value that does not fit, which ends as a warning.
 * Outward, each stored node of the current module writes itself into a fresh dictionary.
 */
#include "v-liveops-modules/Code/Data/Local/Merge/LocalDataMergerBase.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(LocalDataMergerBase)
NIVALOR_REGISTER_COMPONENT(SingleModuleLocalDataMerger)

void LocalDataMergerBase::Describe(engine::TypeDescriber<LocalDataMergerBase>& f) {
    f.inject("vLogger", &LocalDataMergerBase::vLogger, engine::InjectMode::Optional);
}

void SingleModuleLocalDataMerger::Describe(engine::TypeDescriber<SingleModuleLocalDataMerger>& f) {
    f.inject("localDataModuleManager", &SingleModuleLocalDataMerger::localDataModuleManager,
             engine::InjectMode::Required);
}

namespace {

// A number, or text holding one; nullopt otherwise.
std::optional<double> NumberOf(const CloudDictionary& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Only spaces and tabs may surround the number: " 12 " gives 12, while "12abc" stops
        // from_chars before the last character and is refused. Empty or blank text holds no
        // number.
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        if (a == std::string::npos) return std::nullopt;
        double d = 0;
        auto [end, ec] = std::from_chars(s.data() + a, s.data() + b + 1, d);
        // from_chars also reads "inf" and "nan", so the finite check is needed to keep them out.
        if (ec != std::errc() || end != s.data() + b + 1 || !std::isfinite(d)) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

// The nearest integer (halves to even) when it fits T.
template <class T>
std::optional<T> IntegerOf(const CloudDictionary& v) {
    // JSON integers are compared as integers, because a double cannot hold every 64-bit value
    // exactly. Signed and unsigned are handled apart so that no comparison mixes signs.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        int64_t x = v.get<int64_t>();
        if (x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(x);
    }
    if (v.is_number_unsigned()) {
        uint64_t x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(x);
    }
    // Fractions and text are rounded before the range check: 2.5 gives 2, 3.5 gives 4, and for
    // int32_t 2147483647.5 rounds to 2147483648 and is refused.
    auto d = NumberOf(v);
    if (!d) return std::nullopt;
    double r = std::nearbyint(*d);
    // The upper bound as a double is 2^31 or 2^63 exactly: anything at or above it does not fit.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r >= -static_cast<double>(std::numeric_limits<T>::min()))
        return std::nullopt;
    return static_cast<T>(r);
}

// Null, booleans and numbers are given a text form: null becomes empty text, true becomes "True",
// 5 becomes "5". Dictionaries and arrays give nullopt.
std::optional<std::string> TextOf(const CloudDictionary& v) {
    if (v.is_null()) return std::string();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    if (v.is_number()) return v.dump();
    return std::nullopt;
}

// The cast is unchecked, so T must be the value type that belongs to node.kind(); the switch in
// MergeData keeps the two matched.
template <class T>
bool MergeInto(LocalDataBase& node, const std::optional<T>& value) {
    if (!value) return false;
    static_cast<LocalData<T>&>(node).Merge(*value, true);
    return true;
}

}  // namespace

void LocalDataMergerBase::MergeLocalData(const CloudDictionary& data) {
    if (vLogger) vLogger->LogWithTitle("LOCAL SAVE", "Load data", LoggerColor::WHITE, this);
    // Both events come before Merge, so listeners run while the nodes do not yet have the new
    // values. They are raised even when `data` is not a dictionary.
    onBeforeMergeEvent_.Invoke();
    onMergeEvent_.Invoke();
    Merge(data);
}

CloudDictionary LocalDataMergerBase::UpdateLocalDataParametersAndGetDictionary() {
    return UpdateCurrentLocalDataParameters();
}

void LocalDataMergerBase::MergeData(const std::string& key, const CloudDictionary& value, LocalSaveData& saveData,
                                    LocalDataParent* containerToMerge) {
    std::shared_ptr<LocalDataBase> node;
    if (!containerToMerge) {
        node = saveData.FindStored(key);
        if (!node) node = saveData.serializedData.FindSerializedData(key);
    } else {
        node = containerToMerge->Find(key);
    }
    // No warning here: each module is offered the whole dictionary, so keys that belong to another
    // module are expected.
    if (!node) return;

    if (node->kind() == LocalDataKind::Parent) {
        if (!value.is_object()) {
            engine::Log::Warning("Merge: entry <" + key + "> is not a dictionary; skipped");
            return;
        }
        auto* parent = static_cast<LocalDataParent*>(node.get());
        // Children are looked up in this parent only: {"a": {"b": 1}} reaches child b of a, not a
        // top-level b.
        for (const auto& [childKey, childValue] : value.items()) MergeData(childKey, childValue, saveData, parent);
        return;
    }

    bool merged = true;
    switch (node->kind()) {
        case LocalDataKind::Int: merged = MergeInto<int32_t>(*node, IntegerOf<int32_t>(value)); break;
        case LocalDataKind::Bool:
            // Only a JSON boolean is taken; 1 or "true" is refused.
            merged = MergeInto<bool>(*node, value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt);
            break;
        case LocalDataKind::Long: merged = MergeInto<int64_t>(*node, IntegerOf<int64_t>(value)); break;
        case LocalDataKind::String: merged = MergeInto<std::string>(*node, TextOf(value)); break;
        case LocalDataKind::Float: {
            auto d = NumberOf(value);
            std::optional<float> f;
            // A double beyond the float range, such as 1e39, leaves f empty instead of being cast,
            // which would be undefined.
            if (d && std::fabs(*d) <= std::numeric_limits<float>::max()) f = static_cast<float>(*d);
            merged = MergeInto<float>(*node, f);
            break;
        }
        default: break;  // a plain node takes nothing
    }
    if (!merged) engine::Log::Warning("Merge: entry <" + key + "> does not fit its value's type; skipped");
}

CloudDictionary LocalDataMergerBase::UpdateLocalDataParametersAndGetDictionary(const LocalSaveData& saveData) {
    if (vLogger) vLogger->LogWithTitle("CLOUD", "Refresh persistent data parameters", LoggerColor::GREEN, this);
    // Starting from object() makes a module without stored nodes give an empty dictionary rather
    // than null.
    CloudDictionary dictionary = CloudDictionary::object();
    for (const auto& node : saveData.storedData) node->UpdateReference(dictionary);
    return dictionary;
}

void SingleModuleLocalDataMerger::Merge(const CloudDictionary& data) {
    if (!localDataModuleManager || !data.is_object()) return;
    for (const auto& record : localDataModuleManager->SaveDatas()) {
        if (!record) continue;
        for (const auto& [key, value] : data.items()) MergeData(key, value, *record, nullptr);
    }
}

CloudDictionary SingleModuleLocalDataMerger::UpdateCurrentLocalDataParameters() {
    auto current = localDataModuleManager ? localDataModuleManager->CurrentSaveData() : nullptr;
    if (!current) return CloudDictionary::object();
    return UpdateLocalDataParametersAndGetDictionary(*current);
}

}  // namespace liveops
