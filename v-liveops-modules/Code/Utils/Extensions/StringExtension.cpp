/*
 * Builds rich-text markup by putting an opening and a closing tag around a text. The public
 * methods make their tags and leave the joining to Wrap, which inserts the text unchanged, so tags
 * already inside it stay active and calls can be nested.
 */
#include "v-liveops-modules/Code/Utils/Extensions/StringExtension.h"

namespace liveops {

namespace {
std::string Wrap(std::string_view open, std::string_view str, std::string_view close) {
    std::string out;
    // Reserving the exact total avoids regrowing the string during the three appends.
    out.reserve(open.size() + str.size() + close.size());
    out.append(open).append(str).append(close);
    return out;
}
}  // namespace

std::string StringExtension::Bold(std::string_view str) { return Wrap("<b>", str, "</b>"); }

std::string StringExtension::Italic(std::string_view str) { return Wrap("<i>", str, "</i>"); }

std::string StringExtension::Color(std::string_view str, std::string_view clr) {
    std::string open = "<color=";
    open.append(clr).append(">");
    return Wrap(open, str, "</color>");
}

std::string StringExtension::Size(std::string_view str, int size) {
    // The temporary tag lives until Wrap returns, so the view of it stays valid; size 12 gives
    // "<size=12>".
    return Wrap("<size=" + std::to_string(size) + ">", str, "</size>");
}

}  // namespace liveops
