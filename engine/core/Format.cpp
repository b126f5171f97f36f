/*
 * Formats numbers through one template over std::to_chars, so float and double each get the digits
 * their own precision needs.
 */
#include "engine/core/Format.h"

#include <charconv>

namespace engine {
namespace {
template <class T>
std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "?";
    // to_chars writes no terminating zero, so end marks the length.
    return std::string(buffer, end);
}
}  // namespace

std::string FormatNumber(double value) { return Shortest(value); }
std::string FormatNumber(float value) { return Shortest(value); }
std::string FormatSeconds(double seconds) { return Shortest(seconds) + " s"; }

}  // namespace engine
