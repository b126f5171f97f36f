/*
 * Builds rich-text log lines and passes them to engine::Log. The colour name is looked up in the
 * template's table by GetColor, which turns the float channels into hex text; the StringExtension
 * helpers then wrap the output in it. Each logging method tests logEnabled first, so a disabled
 * logger skips the lookup and the string building as well.
 */
#include "v-liveops-modules/Code/Utils/Logger/VLogger.h"

#include <cmath>
#include <cstdio>

#include "v-liveops-modules/Code/Utils/Extensions/StringExtension.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(VLogger)

namespace {
// Rounds to the nearest step and clamps to 0..255, so 0.5 becomes 127.5, then 128, and 1.2 becomes
// 255.
int Channel(float v) {
    long n = std::lround(static_cast<double>(v) * 255.0);
    if (n < 0) n = 0;
    if (n > 255) n = 255;
    return static_cast<int>(n);
}
}  // namespace

std::string VLogger::GetColor(LoggerColor color) const {
    for (const LoggerColorData& entry : colors) {
        if (entry.colorName != color) continue;
        char text[8];
        // The clamp in Channel keeps each channel at two digits, so "#", six digits and the
        // terminator fill the 8 bytes exactly. Colour (1, 0.5, 0) gives "#FF8000".
        std::snprintf(text, sizeof text, "#%02X%02X%02X", Channel(entry.color.r), Channel(entry.color.g),
                      Channel(entry.color.b));
        return text;
    }
    return defaultColor;
}

void VLogger::Log(std::string_view output, LoggerColor color, const engine::Object* /*context*/) {
    if (!logEnabled) return;
    engine::Log::Debug(StringExtension::Color(output, GetColor(color)));
}

void VLogger::LogWithTitle(std::string_view title, std::string_view output, LoggerColor color,
                           const engine::Object* /*context*/) {
    if (!logEnabled) return;
    const std::string c = GetColor(color);
    // Title and output get separate colour wraps, which leaves the " : " between them uncoloured.
    std::string line = StringExtension::Color(StringExtension::Size(StringExtension::Bold(title), 12), c);
    line += " : ";
    line += StringExtension::Color(output, c);
    engine::Log::Debug(line);
}

void VLogger::LogWarning(std::string_view output) {
    if (!logEnabled) return;
    engine::Log::Warning(output);
}

void VLogger::LogError(std::string_view output) {
    if (!logEnabled) return;
    engine::Log::Error(output);
}

}  // namespace liveops
