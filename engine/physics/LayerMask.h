#pragma once
// A set of layers named in scene data: {"layers": ["Default", "Interactable"]}. Names
// are resolved against the current World's layer table (engine/core/TagsAndLayers.h)
// and the bits cached until the table changes. The name "Everything" stands for every
// layer and is the default; an empty "layers" list means "no layer".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class R>
class RecordDescriber;

struct LayerMask {
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    // Layer names (scene data), or "Everything".
    std::vector<std::string> layers{"Everything"};

    // A mask of the named layers; unknown names contribute nothing.
    static LayerMask Of(std::initializer_list<std::string_view> names);
    static LayerMask Everything() { return {}; }
    static LayerMask Nothing() { return Of({}); }

    // The bits of the mask (bit i = layer i). Unknown names contribute nothing.
    uint32_t value() const;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value() >> layer) & 1u; }

    // Layer index of `name` in the current World's table, or -1.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);

    // Scene-data check: every name must be a layer of the table.
    static std::string Check(const LayerMask& mask);
    static void Describe(RecordDescriber<LayerMask>& d);

private:
    mutable uint32_t cached_ = 0;
    mutable uint32_t cachedGeneration_ = 0;
};

}  // namespace engine
