#pragma once
// The current UTC time, checked against an online time service when the device's clock
// has wandered more than a day from the last time the service gave. The service's
// address is a setting (empty by default: then the device's clock is all there is).
// Main thread; GetOnlineTime blocks while it downloads (at most kDownloadTimeOutMs).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace liveops {

struct TimeRequester {
    using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

    static constexpr int64_t MaxCacheAgeInSeconds = 86400;
    static constexpr int kDownloadTimeOutMs = 5000;

    // The device's UTC time, or the online time when the device's time is more than
    // MaxCacheAgeInSeconds away (either way) from the last online reference.
    static UtcTime GetCurrentTime();
    // Downloads the time service's answer (a UTC date and time as text), keeps it as the
    // online reference, logs "Current Time: " and the time, and returns it. On any error
    // returns the device's UTC time and keeps the reference.
    static UtcTime GetOnlineTime();

    // The time service's address (plain HTTP or HTTPS).
    static void SetTimeServiceUrl(std::string url);
    static std::string TimeServiceUrl();
    // Replaces the device clock (tests); an empty function restores it.
    static void SetDeviceClock(std::function<UtcTime()> clock);

    // "2024-03-01T12:00:00Z", "2024-03-01 12:00:00.25", "2024-03-01T13:00:00+01:00":
    // a date and time, UTC unless an offset is given.
    static std::optional<UtcTime> ParseUtc(std::string_view text);
    // "2024-03-01 12:00:00".
    static std::string Format(UtcTime time);
};

}  // namespace liveops
