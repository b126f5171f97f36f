#pragma once
// Logging helpers of the cloud services: their logger field may be empty (no utilities
// installer), and then only plain engine log lines are written.
#include <string_view>

#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

inline void CloudLogWithTitle(IVLogger* logger, std::string_view title, std::string_view text, LoggerColor color) {
    if (logger) logger->LogWithTitle(title, text, color);
}

}  // namespace liveops
