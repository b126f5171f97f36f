#pragma once
// Names shared across the framework's areas.
#include <string_view>

namespace liveops {

// Titles of the framework's titled log lines (IVLogger::LogWithTitle), one per area.
struct LogTitles {
    static constexpr std::string_view LOCAL_SAVE = "LOCAL SAVE";
    static constexpr std::string_view CLOUD = "CLOUD";
    static constexpr std::string_view ANALYTICS = "ANALYTICS";
    static constexpr std::string_view SAVE_LOAD_INTERMEDIARY = "SAVE LOAD INTERMEDIARY";
};

}  // namespace liveops
