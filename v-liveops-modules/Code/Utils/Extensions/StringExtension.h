#pragma once
// Rich-text wrappers understood by the engine's console and by rich-text labels.
#include <string>
#include <string_view>

namespace liveops {

struct StringExtension {
    // "<b>" + str + "</b>"
    static std::string Bold(std::string_view str);
    // "<i>" + str + "</i>"
    static std::string Italic(std::string_view str);
    // "<color=" + clr + ">" + str + "</color>"; clr is a colour name or "#RRGGBB".
    static std::string Color(std::string_view str, std::string_view clr);
    // "<size=" + size + ">" + str + "</size>", size in decimal.
    static std::string Size(std::string_view str, int size);
};

}  // namespace liveops
