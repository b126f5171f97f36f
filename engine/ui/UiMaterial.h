#pragma once
// Named shader parameters of a UI image's material, as a shader would declare them.
// The UI pass reads two of them on every image:
//   "_Outline"       outline width in canvas units around the image's shape or the
//                    sprite's opaque pixels; 0 or less draws none
//   "_OutlineColor"  the outline's colour (default opaque white)
// Other names are kept and read back but draw nothing. Setting a name that is already
// there allocates nothing, so a per-frame write is free.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

class UiMaterial {
public:
    void SetFloat(std::string_view name, float value) { Set(floats_, name, value); }
    void SetColor(std::string_view name, Color value) { Set(colors_, name, value); }
    float GetFloat(std::string_view name, float fallback = 0.f) const { return Get(floats_, name, fallback); }
    Color GetColor(std::string_view name, Color fallback = {}) const { return Get(colors_, name, fallback); }
    bool HasProperty(std::string_view name) const {
        for (const auto& [n, v] : floats_)
            if (n == name) return true;
        for (const auto& [n, v] : colors_)
            if (n == name) return true;
        return false;
    }

private:
    template <class T>
    static void Set(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
        for (auto& [n, v] : list)
            if (n == name) {
                v = value;
                return;
            }
        list.emplace_back(std::string(name), value);
    }
    template <class T>
    static T Get(const std::vector<std::pair<std::string, T>>& list, std::string_view name, T fallback) {
        for (const auto& [n, v] : list)
            if (n == name) return v;
        return fallback;
    }
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace engine::ui
