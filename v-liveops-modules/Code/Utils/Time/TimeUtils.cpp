/*
 * Turns local wall-clock readings into whole epoch seconds and remaining seconds into short texts.
 * Now feeds the comparisons and the countdowns, which go through DateToSeconds, so fractions of a
 * second are dropped before anything is compared or subtracted. The TimeLeft texts that show days
 * share Split, and each then decides which units to print.
 */
#include "v-liveops-modules/Code/Utils/Time/TimeUtils.h"

#include <ctime>

namespace liveops {

namespace {

using namespace std::chrono;

struct Units {
    int64_t lowDays;  // the day count is taken from the low 32 bits of the total
    int32_t low32;
    int64_t h, m, s;
};

// For 90000 this gives lowDays 1, h 1, m 0 and s 0. The remainders keep the sign of t, so a
// negative total has no positive unit and the callers' > 0 tests skip them.
Units Split(int64_t t) {
    Units u;
    u.low32 = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t)));
    u.lowDays = u.low32 / 86400;
    u.h = (t % 86400) / 3600;
    u.m = (t % 3600) / 60;
    u.s = t % 60;
    return u;
}

}  // namespace

TimeUtils::Date TimeUtils::Now() {
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The local wall-clock reading as a naive date-time.
    const auto today = local_days{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                                day{static_cast<unsigned>(tm.tm_mday)}};
    // The tm has no fraction, so it comes from the same clock reading, which keeps it in step with
    // the seconds.
    const auto micros = duration_cast<microseconds>(now.time_since_epoch()) % seconds{1};
    return Date{today} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} + micros;
}

int64_t TimeUtils::DateToSeconds(Date date) {
    return duration_cast<seconds>(date.time_since_epoch()).count();  // truncates toward zero
}

TimeUtils::Date TimeUtils::SecondsToDate(int64_t s) { return Date{seconds{s}}; }

int64_t TimeUtils::NowSeconds() { return DateToSeconds(Now()); }

bool TimeUtils::IsNowAfterDate(Date date) { return NowSeconds() >= DateToSeconds(date); }

// Strict, unlike the Date overload: during second s itself this is still false.
bool TimeUtils::IsNowAfterDate(int64_t s) { return s < NowSeconds(); }

int TimeUtils::GetToday() {
    const Date now = Now();
    const local_days today = floor<days>(now);
    const year_month_day ymd{today};
    const local_days jan1{ymd.year() / January / 1};
    // January 1 is 0 days after itself, hence the + 1; March 1, 2024 gives 60 + 1 = 61.
    return static_cast<int>((today - jan1).count()) + 1;
}

int64_t TimeUtils::TimeDiffInSeconds(Date a, Date b) {
    const int64_t d = DateToSeconds(a) - DateToSeconds(b);
    return d < 0 ? -d : d;
}

std::string TimeUtils::TimeLeftToString(int64_t t) {
    const Units u = Split(t);
    std::string out;
    if (u.low32 >= 86400) out.append(std::to_string(u.lowDays)).append(CONST_D);
    if (u.h > 0) out.append(std::to_string(u.h)).append(CONST_H);
    // Smaller units vanish once larger ones show: 86460 gives "1d " without its minute, and 3605
    // gives "1h " without its 5 seconds.
    if (u.lowDays <= 0 && u.m > 0) out.append(std::to_string(u.m)).append(CONST_M);
    if (u.lowDays <= 0 && u.h <= 0 && u.s > 0) out.append(std::to_string(u.s)).append(CONST_S);
    return out;
}

// A date already past gives a negative difference and so an empty text.
std::string TimeUtils::TimeLeftToString(Date date) { return TimeLeftToString(DateToSeconds(date) - NowSeconds()); }

std::string TimeUtils::GetTimeToEndOfTheDay() {
    const Date now = Now();
    // Midnight here is the start of tomorrow, so at 00:00:00 a full day is left and the text is
    // "1d ".
    const Date midnight{floor<days>(now) + days{1}};
    return TimeLeftToString(DateToSeconds(midnight) - DateToSeconds(now));
}

std::string TimeUtils::TimeLeftToStringInNumbers(int64_t t) {
    const Units u = Split(t);
    std::string out;
    if (u.low32 >= 86400) out.append(std::to_string(u.lowDays));
    if (u.h > 0) out.append(std::to_string(u.h));
    if (u.lowDays <= 0) {
        if (u.m > 0) out.append(std::to_string(u.m));
        else out.append(CONST_00);
    }
    if (u.lowDays <= 0 && u.h <= 0 && u.s > 0) out.append(std::to_string(u.s));
    return out;
}

// Minutes are not capped at an hour and nothing is zero-padded: 3725 with "{0}:{1}" gives "62:5".
std::string TimeUtils::TimeLeftInMinutesToString(int32_t s, std::string_view format) {
    const std::string minutesText = std::to_string(s / 60), secondsText = std::to_string(s % 60);
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i, 3) == "{0}") {
            out += minutesText;
            // With the loop's own ++i this passes the three characters of the placeholder.
            i += 2;
        } else if (format.substr(i, 3) == "{1}") {
            out += secondsText;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace liveops
