#pragma once
// The framework's logger: coloured, titled progress lines of the framework's services,
// switched on and off in one place. Bound once per container (VLogger).
#include <cstdint>
#include <string_view>

#include "engine/reflect/Enum.h"

namespace engine {
class Object;
}

namespace liveops {

enum class LoggerColor : int32_t { WHITE = 0, YELLOW = 1, BLUE = 2, GREEN = 3, RED = 4 };
NIVALOR_ENUM(LoggerColor, WHITE, YELLOW, BLUE, GREEN, RED)

class IVLogger {
public:
    virtual ~IVLogger() = default;

    // Whether lines are written; a disabled logger does nothing at all.
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;

    // One debug line: `output` wrapped in the colour. `context` is the object the line
    // is about (may be null).
    virtual void Log(std::string_view output, LoggerColor color, const engine::Object* context = nullptr) = 0;
    // One debug line: the title bold at size 12, " : ", then the output, both coloured.
    virtual void LogWithTitle(std::string_view title, std::string_view output, LoggerColor color,
                              const engine::Object* context = nullptr) = 0;
    // One warning / error line with the plain text (no colour tags).
    virtual void LogWarning(std::string_view output) = 0;
    virtual void LogError(std::string_view output) = 0;
};

}  // namespace liveops
