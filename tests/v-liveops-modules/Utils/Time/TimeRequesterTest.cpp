/*
 * Checks the parsing of UTC times and the choice between the device clock and an online time
 * service. The fixture replaces the device clock with a member variable and serves a fixed time
 * from a loopback HTTP server, so tests move the clock by hand and count the requests. Clock and
 * service address are set through static functions, so SetUp sets both again for each test.
 */
#include <gtest/gtest.h>

#include "v-liveops-modules/Code/Utils/Time/TimeRequester.h"
#include "support/WorldFixture.h"
#include "v-liveops-modules/Utils/Connectivity/LoopbackHttpServer.h"

namespace {

using liveops::TimeRequester;
using namespace std::chrono;

// Without s this is midnight at the start of the day.
TimeRequester::UtcTime At(sys_days d, seconds s = seconds{0}) { return TimeRequester::UtcTime{d} + s; }

TEST(TimeRequester, ParsesUtcDateTimes) {
    const auto noon = At(2024y / March / 1, hours{12});
    struct Case {
        const char* text;
        std::optional<TimeRequester::UtcTime> time;
    } cases[] = {
        {"2024-03-01T12:00:00Z", noon},
        {" 2024-03-01 12:00:00\n", noon},
        {"2024-03-01T13:30:00+01:30", noon},
        {"2024-03-01T12:00:00.250Z", noon + milliseconds{250}},
        {"2024-02-30T12:00:00Z", std::nullopt},
        {"2024-03-01T12:00", std::nullopt},
        {"12:00:00 2024-03-01", std::nullopt},
        {"", std::nullopt},
    };
    // The offset is subtracted to reach UTC, so 13:30 at +01:30 is 12:00. 30 February, a time
    // without seconds and fields in the wrong order give nullopt instead of being adjusted.
    for (const Case& c : cases) EXPECT_EQ(TimeRequester::ParseUtc(c.text), c.time) << c.text;
    EXPECT_EQ(TimeRequester::Format(noon + milliseconds{250}), "2024-03-01 12:00:00");
}

class TimeRequesterTest : public testsupport::WorldTest {
protected:
    testsupport::LoopbackHttpServer server;
    TimeRequester::UtcTime device = At(2024y / January / 10);
    void SetUp() override {
        // The lambda reads the member at each call, so a test only has to assign device to move
        // the clock.
        TimeRequester::SetDeviceClock([this] { return device; });
        server.SetBody("/time", "2024-01-10T00:00:30Z");
        TimeRequester::SetTimeServiceUrl(server.Url("/time"));
    }
};

TEST_F(TimeRequesterTest, AsksTheServiceOnlyWhenTheDeviceClockWandersMoreThanADay) {
    EXPECT_EQ(TimeRequester::GetCurrentTime(), device);  // the reference starts at the device time
    device += hours{23};
    // Within a day the device time is returned and the reference stays put. If it followed the
    // clock, the next step would be a difference of 2 h and no request would be made.
    EXPECT_EQ(TimeRequester::GetCurrentTime(), device);
    EXPECT_EQ(server.Total(), 0);

    device += hours{2};  // 25 h from the reference
    EXPECT_EQ(TimeRequester::GetCurrentTime(), At(2024y / January / 10, seconds{30}));
    EXPECT_EQ(server.Count("/time"), 1);
    device = At(2024y / January / 10, hours{5});  // close to the new reference again
    EXPECT_EQ(TimeRequester::GetCurrentTime(), device);
    // 48 h and 30 s before the reference of 00:00:30 on 10 January that the service gave, so the
    // distance counts in both directions.
    device = At(2024y / January / 8);  // a wrong clock backwards counts too
    EXPECT_EQ(TimeRequester::GetCurrentTime(), At(2024y / January / 10, seconds{30}));
    EXPECT_EQ(server.Count("/time"), 2);
}

TEST_F(TimeRequesterTest, AFailedDownloadGivesTheDeviceTimeAndKeepsTheReference) {
    EXPECT_EQ(TimeRequester::GetCurrentTime(), device);  // pins the reference
    device += hours{48};
    // One address stands for a failing request, the other answers with text that cannot be parsed;
    // both end in the device time.
    for (const char* path : {"/status/500", "/garbage"}) {
        server.SetBody("/garbage", "not a time");
        TimeRequester::SetTimeServiceUrl(server.Url(path));
        EXPECT_EQ(TimeRequester::GetOnlineTime(), device) << path;
    }
    TimeRequester::SetTimeServiceUrl("");
    EXPECT_EQ(TimeRequester::GetCurrentTime(), device);
    EXPECT_EQ(server.Count("/time"), 0);
    // The reference did not move: it still takes the service once one answers.
    TimeRequester::SetTimeServiceUrl(server.Url("/time"));
    // The device is still 48 h past the reference. Had a fallback moved the reference to the
    // device time, the difference would be zero and the device time would come back here.
    EXPECT_EQ(TimeRequester::GetCurrentTime(), At(2024y / January / 10, seconds{30}));
}

}  // namespace
