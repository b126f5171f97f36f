#pragma once
// The logger component: made once from its template by the utilities installer and
// handed out as IVLogger. Lines go to engine::Log as rich text.
#include <string>
#include <string_view>
#include <vector>

#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace liveops {

// One entry of the logger's colour table (template data).
struct LoggerColorData {
    LoggerColor colorName = LoggerColor::WHITE;
    engine::Color color;

    static void Describe(engine::RecordDescriber<LoggerColorData>& d) {
        d.field("colorName", &LoggerColorData::colorName);
        d.field("color", &LoggerColorData::color);
    }
};

class VLogger : public engine::Component, public IVLogger {
    NIVALOR_COMPONENT(VLogger, engine::Component)
public:
    using LoggerColor = liveops::LoggerColor;

    std::vector<LoggerColorData> colors;  // the first entry for a colour wins
    bool logEnabled = true;
    std::string defaultColor = "white";  // used for colours without an entry; not stored

    static void Describe(engine::TypeDescriber<VLogger>& f) {
        f.field("colors", &VLogger::colors);
        f.field("logEnabled", &VLogger::logEnabled);
    }

    bool Enabled() const override { return logEnabled; }
    void SetEnabled(bool enabled) override { logEnabled = enabled; }
    void Log(std::string_view output, LoggerColor color, const engine::Object* context = nullptr) override;
    void LogWithTitle(std::string_view title, std::string_view output, LoggerColor color,
                      const engine::Object* context = nullptr) override;
    void LogWarning(std::string_view output) override;
    void LogError(std::string_view output) override;

    // The colour text for `color`: "#RRGGBB" from the first matching table entry
    // (alpha dropped), else defaultColor.
    std::string GetColor(LoggerColor color) const;
};

}  // namespace liveops
