/*
 * Turns rich-text log lines into terminal output. ConsoleSink decides once, when it is built,
 * whether colours are wanted, and registers a log callback that drops lines below the chosen level
 * and passes the rest through ConsoleText. ConsoleText looks for tags and asks TagEscape what each
 * one renders as, and TagEscape leaves colour values to ParseColor. The callback stays registered
 * until the destructor removes it.
 */
#include "app/ConsoleSink.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace app {
namespace {

struct Rgb {
    int r, g, b;
};

// The colour names rich text accepts, and "#RRGGBB" / "#RRGGBBAA".
std::optional<Rgb> ParseColor(std::string_view name) {
    struct Named {
        std::string_view name;
        Rgb rgb;
    };
    static constexpr std::array<Named, 16> kNames{{
        {"black", {0, 0, 0}},        {"white", {255, 255, 255}},  {"red", {255, 0, 0}},
        {"green", {0, 128, 0}},      {"lime", {0, 255, 0}},       {"blue", {0, 0, 255}},
        {"yellow", {255, 255, 0}},   {"cyan", {0, 255, 255}},     {"aqua", {0, 255, 255}},
        {"magenta", {255, 0, 255}},  {"orange", {255, 165, 0}},   {"grey", {128, 128, 128}},
        {"gray", {128, 128, 128}},   {"brown", {165, 42, 42}},    {"purple", {128, 0, 128}},
        {"navy", {0, 0, 128}},
    }};
    // A quoted value such as "red" is read without its quotes. The size test keeps a lone quote
    // mark from counting as both the opening and the closing one.
    if (!name.empty() && name.front() == '"' && name.back() == '"' && name.size() >= 2)
        name = name.substr(1, name.size() - 2);
    for (const Named& n : kNames)
        if (n.name == name) return n.rgb;
    if (name.size() == 7 || name.size() == 9) {
        if (name.front() != '#') return std::nullopt;
        // Only the first six digits are read, so alpha has no effect: #FF8000 and #FF800040 both
        // give 255, 128, 0.
        int v[3];
        for (int i = 0; i < 3; ++i) {
            const char* first = name.data() + 1 + 2 * i;
            auto [end, ec] = std::from_chars(first, first + 2, v[i], 16);
            // from_chars stops at the first character that is not a hex digit: "1G" parses as 1
            // but ends one character early, and is refused here.
            if (ec != std::errc() || end != first + 2) return std::nullopt;
        }
        return Rgb{v[0], v[1], v[2]};
    }
    return std::nullopt;
}

// The escape that renders `tag` (the text between '<' and '>'), or nullopt when it is
// not a rich-text tag.
std::optional<std::string> TagEscape(std::string_view tag) {
    if (tag == "b") return std::string("\x1b[1m");
    if (tag == "/b") return std::string("\x1b[22m");
    if (tag == "i") return std::string("\x1b[3m");
    if (tag == "/i") return std::string("\x1b[23m");
    if (tag == "/color") return std::string("\x1b[39m");
    if (tag == "/size") return std::string();
    // Size has no terminal form. The empty string, unlike nullopt, marks the tag as known, so it
    // is removed from the text.
    if (tag.starts_with("size=") && tag.size() > 5) return std::string();
    if (tag.starts_with("color=")) {
        auto rgb = ParseColor(tag.substr(6));
        if (!rgb) return std::nullopt;
        return "\x1b[38;2;" + std::to_string(rgb->r) + ";" + std::to_string(rgb->g) + ";" + std::to_string(rgb->b) + "m";
    }
    return std::nullopt;
}

bool ConsoleColors() {
    // An empty NO_COLOR counts as not set.
    if (const char* no = std::getenv("NO_COLOR"); no && *no) return false;
    if (const char* term = std::getenv("TERM"); term && std::string_view(term) == "dumb") return false;
    return isatty(STDERR_FILENO) == 1;
}

}  // namespace

std::string ConsoleText(std::string_view text, bool colors) {
    std::string out;
    out.reserve(text.size());
    // Set once a real escape is written, so that a line without styles gets no reset at its end.
    bool styled = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto escape = TagEscape(text.substr(i + 1, close - i - 1))) {
                    if (colors) {
                        out += *escape;
                        styled = styled || !escape->empty();
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is copied when no tag matches, so a tag right behind it is still
        // found: in "<<b>" the first "<" is kept and "<b>" is rendered.
        out += text[i++];
    }
    if (styled) out += "\x1b[0m";
    return out;
}

ConsoleSink::ConsoleSink(engine::LogLevel minLevel) : colors_(ConsoleColors()) {
    // Copied to a local so that the callback holds the value and not a pointer to this object.
    const bool colors = colors_;
    sinkId_ = engine::Log::AddSink([minLevel, colors](engine::LogLevel level, std::string_view text) {
        if (static_cast<int>(level) < static_cast<int>(minLevel)) return;
        const std::string line = ConsoleText(text, colors);
        std::fprintf(stderr, "[%s] %s\n", engine::LogLevelName(level), line.c_str());
    });
    engine::Log::SetEcho(false);
}

ConsoleSink::~ConsoleSink() { engine::Log::RemoveSink(sinkId_); }

void PrintLine(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "nivalor: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace app
