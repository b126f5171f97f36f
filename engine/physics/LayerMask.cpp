#include "engine/physics/LayerMask.h"

#include "engine/core/TagsAndLayers.h"
#include "engine/reflect/Describe.h"

namespace engine {

namespace {
constexpr std::string_view kEverythingName = "Everything";
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask m;
    m.layers.clear();
    for (std::string_view n : names) m.layers.emplace_back(n);
    return m;
}

int LayerMask::NameToLayer(std::string_view name) {
    if (const TagsAndLayers* t = TagsAndLayers::Active()) return t->NameToLayer(name);
    return name == "Default" ? 0 : -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (const TagsAndLayers* t = TagsAndLayers::Active()) return t->LayerToName(layer);
    return layer == 0 ? "Default" : "";
}

uint32_t LayerMask::value() const {
    const uint32_t gen = TagsAndLayers::generation();
    if (cachedGeneration_ == gen && gen != 0) return cached_;
    uint32_t bits = 0;
    for (const std::string& n : layers) {
        if (n == kEverythingName) {
            bits = kEverything;
            break;
        }
        if (int i = NameToLayer(n); i >= 0) bits |= 1u << i;
    }
    cached_ = bits;
    cachedGeneration_ = gen;
    return bits;
}

std::string LayerMask::Check(const LayerMask& mask) {
    if (!TagsAndLayers::Active()) return {};
    for (const std::string& n : mask.layers)
        if (n != kEverythingName && NameToLayer(n) < 0) return "unknown layer '" + n + "'";
    return {};
}

void LayerMask::Describe(RecordDescriber<LayerMask>& d) { d.field("layers", &LayerMask::layers); }

}  // namespace engine
