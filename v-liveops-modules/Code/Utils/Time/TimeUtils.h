#pragma once
// Calendar helpers on naive local date-times: epoch seconds are whole seconds since
// 1970-01-01 00:00:00 of the date as written, with no time-zone conversion.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace liveops {

struct TimeUtils {
    using Date = std::chrono::local_time<std::chrono::microseconds>;

    static constexpr std::string_view CONST_D = "d ";
    static constexpr std::string_view CONST_H = "h ";
    static constexpr std::string_view CONST_M = "m ";
    static constexpr std::string_view CONST_S = "s ";
    static constexpr std::string_view CONST_00 = "00:";

    // The device's current local date and time.
    static Date Now();

    static int64_t NowSeconds();
    static int64_t DateToSeconds(Date date);
    static Date SecondsToDate(int64_t seconds);
    static bool IsNowAfterDate(Date date);        // NowSeconds() >= DateToSeconds(date)
    static bool IsNowAfterDate(int64_t seconds);  // seconds < NowSeconds()
    static int GetToday();                        // day of the year, 1..366
    static int64_t TimeDiffInSeconds(Date a, Date b);

    // "1d 1h ", "1h 1m ", "1m 1s ", "30s ": days and hours once a day is left, hours and
    // minutes under a day, minutes and seconds under an hour; empty for 0 or less.
    static std::string TimeLeftToString(int64_t seconds);
    static std::string TimeLeftToString(Date date);
    static std::string GetTimeToEndOfTheDay();
    // The same units as numbers, with "00:" where the minutes would be zero.
    static std::string TimeLeftToStringInNumbers(int64_t seconds);
    // `format` with "{0}" replaced by the whole minutes and "{1}" by the seconds left.
    static std::string TimeLeftInMinutesToString(int32_t seconds, std::string_view format);
};

}  // namespace liveops
