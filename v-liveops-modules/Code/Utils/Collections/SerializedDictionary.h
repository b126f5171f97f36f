#pragma once
// A dictionary that scene data can hold: the serializer stores lists, not maps, so the
// entries travel as two parallel lists, written before the engine stores the record and
// read back after it has loaded one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace liveops {

template <class K, class V>
class SerializedDictionary : public std::map<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    // Refills the lists from the dictionary, in its enumeration order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Rebuilds the dictionary from the lists, pair by pair up to the shorter list; a
    // repeated key keeps its last value.
    void OnAfterDeserialize() {
        this->clear();
        const size_t n = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (size_t i = 0; i < n; ++i) (*this)[keyData[i]] = valueData[i];
    }

    static void Describe(engine::RecordDescriber<SerializedDictionary>& d) {
        d.field("keyData", &SerializedDictionary::keyData);
        d.field("valueData", &SerializedDictionary::valueData);
    }
};

// String keys to scene objects.
using StringObjectDictionary = SerializedDictionary<std::string, engine::Ref<engine::GameObject>>;

}  // namespace liveops
