/*
 * Compares the texts for a remaining time with a table and checks the conversions between epoch
 * seconds and dates without a time zone. The real clock is used, so checks that involve the
 * current time have wide margins.
 */
#include <gtest/gtest.h>

#include "v-liveops-modules/Code/Utils/Time/TimeUtils.h"

namespace {

using liveops::TimeUtils;

TEST(TimeUtils, TimeLeftTexts) {
    struct Case {
        int64_t t;
        const char* text;
        const char* numbers;
    } cases[] = {
        {90061, "1d 1h ", "11"}, {3661, "1h 1m ", "11"},  {61, "1m 1s ", "11"},  {3600, "1h ", "100:"},
        {30, "30s ", "00:30"},   {0, "", "00:"},          {-5, "", "00:"},       {86399, "23h 59m ", "2359"},
        {86400, "1d ", "1"},
    };
    for (const Case& c : cases) {
        // 90061 s are 1 d, 1 h, 1 min and 1 s, but only the two largest units are written. Units
        // that are zero are left out, as for 3600, and zero or negative input gives an empty text.
        EXPECT_EQ(TimeUtils::TimeLeftToString(c.t), c.text) << c.t;
        EXPECT_EQ(TimeUtils::TimeLeftToStringInNumbers(c.t), c.numbers) << c.t;
    }
    // 125 s are 2 min and 5 s; the numbers are filled in without padding zeros.
    EXPECT_EQ(TimeUtils::TimeLeftInMinutesToString(125, "{0}:{1}"), "2:5");
}

TEST(TimeUtils, EpochSecondsOfNaiveDates) {
    using namespace std::chrono;
    const TimeUtils::Date d = TimeUtils::Date{local_days{2024y / March / 1}} + hours{12} + milliseconds{900};
    // The 900 ms are cut off, not rounded up, so converting back below gives exactly 12:00:00.
    EXPECT_EQ(TimeUtils::DateToSeconds(d), 1709294400);
    EXPECT_EQ(TimeUtils::SecondsToDate(1709294400), TimeUtils::Date{local_days{2024y / March / 1}} + hours{12});
    EXPECT_EQ(TimeUtils::TimeDiffInSeconds(TimeUtils::SecondsToDate(10), TimeUtils::SecondsToDate(100)), 90);
    EXPECT_TRUE(TimeUtils::IsNowAfterDate(d));
    EXPECT_FALSE(TimeUtils::IsNowAfterDate(TimeUtils::NowSeconds() + 60));
    const int today = TimeUtils::GetToday();
    EXPECT_GE(today, 1);
    EXPECT_LE(today, 366);
}

}  // namespace
