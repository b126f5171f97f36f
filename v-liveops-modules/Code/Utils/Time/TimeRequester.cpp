/*
 * Answers from the device clock until it strays too far from a remembered reference, then asks an
 * HTTP time service. GetCurrentTime measures the gap to Reference(), and a gap over the limit
 * leads through GetOnlineTime to Download and ParseUtc. A parsed answer becomes the new reference,
 * while a failure on the way falls back to DeviceNow. The address, the clock override and the
 * reference live in the object that State() picks, without a lock.
 */
#include "v-liveops-modules/Code/Utils/Time/TimeRequester.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace liveops {

namespace {

using namespace std::chrono;
using UtcTime = TimeRequester::UtcTime;

// The requester's state for one run.
struct TimeRequesterState {
    std::optional<UtcTime> onlineReferenceTime;  // set at first use
    std::string url;
    std::function<UtcTime()> clock;
};

// With a current world the state is that world's service, otherwise one static object, so an
// address or clock set in one is not seen from the other.
TimeRequesterState& State() {
    static TimeRequesterState processState;  // outside any world
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Service<TimeRequesterState>() : processState;
}

UtcTime DeviceNow() {
    TimeRequesterState& s = State();
    return s.clock ? s.clock() : time_point_cast<microseconds>(system_clock::now());
}

// Seeds an unset reference from the device clock, so a first GetCurrentTime finds a gap near zero
// and stays offline. GetOnlineTime assigns through the returned reference.
UtcTime& Reference() {
    TimeRequesterState& s = State();
    if (!s.onlineReferenceTime) s.onlineReferenceTime = DeviceNow();
    return *s.onlineReferenceTime;
}

constexpr size_t kMaxBody = 64 * 1024;

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    // curl takes a count other than n as a write error, so curl_easy_perform fails and Download
    // returns nothing. A body of exactly 65536 bytes still passes.
    if (body->size() + n > kMaxBody) return 0;  // aborts the transfer
    body->append(data, n);
    return n;
}

std::optional<std::string> Download(const std::string& url) {
    static std::once_flag once;
    // curl's global setup has to come before the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return std::nullopt;
    std::string body;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl reads this option from varargs as a long, so the int constant must be cast.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeRequester::kDownloadTimeOutMs));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(h) != CURLE_OK) return std::nullopt;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // curl does not follow redirects by default, so a 3xx answer counts as a failure too.
    if (status < 200 || status > 299) return std::nullopt;
    return body;
}

bool ReadInt(std::string_view& text, size_t digits, int& out) {
    if (text.size() < digits) return false;
    auto r = std::from_chars(text.data(), text.data() + digits, out);
    // from_chars may stop early, as on "3-" when two digits are asked for, so the end pointer is
    // checked as well. The view moves on only after success.
    if (r.ec != std::errc() || r.ptr != text.data() + digits) return false;
    text.remove_prefix(digits);
    return true;
}

bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<UtcTime> TimeRequester::ParseUtc(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    int y = 0, mo = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (!ReadInt(text, 4, y) || !Expect(text, '-') || !ReadInt(text, 2, mo) || !Expect(text, '-') || !ReadInt(text, 2, d))
        return std::nullopt;
    if (text.empty() || (text.front() != 'T' && text.front() != ' ')) return std::nullopt;
    text.remove_prefix(1);
    if (!ReadInt(text, 2, hh) || !Expect(text, ':') || !ReadInt(text, 2, mm) || !Expect(text, ':') || !ReadInt(text, 2, ss))
        return std::nullopt;
    microseconds fraction{0};
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        // The scale starts at tenths of a second in microseconds: ".25" gives 2 * 100000 + 5 *
        // 10000 = 250000. After six digits it reaches 0, so further digits are consumed but
        // ignored.
        int64_t scale = 100000, us = 0;
        size_t n = 0;
        while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
            if (scale > 0) us += (text[n] - '0') * scale;
            scale /= 10;
            ++n;
        }
        if (n == 0) return std::nullopt;
        text.remove_prefix(n);
        fraction = microseconds{us};
    }
    minutes offset{0};
    if (!text.empty() && (text.front() == 'Z' || text.front() == 'z')) {
        text.remove_prefix(1);
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const int sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
        int oh = 0, om = 0;
        if (!ReadInt(text, 2, oh) || !Expect(text, ':') || !ReadInt(text, 2, om)) return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" gives -330 minutes.
        offset = minutes{sign * (oh * 60 + om)};
    }
    if (!text.empty()) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Second 60 admits a leap second, and the sum below carries 23:59:60 into 00:00:00 of the next
    // day. ymd.ok() turns down dates such as February 30.
    if (!ymd.ok() || hh > 23 || mm > 59 || ss > 60) return std::nullopt;
    // Subtracting the offset yields UTC: 13:00 at +01:00 becomes 12:00.
    return UtcTime{sys_days{ymd}} + hours{hh} + minutes{mm} + seconds{ss} + fraction - offset;
}

std::string TimeRequester::Format(UtcTime time) {
    // Rounding down, not toward zero, keeps the time of day nonnegative for dates before 1970.
    const sys_days day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss<microseconds> tod{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(tod.hours().count()),
                  static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()));
    return text;
}

UtcTime TimeRequester::GetCurrentTime() {
    const UtcTime now = DeviceNow();
    // Subtracts the smaller from the larger, so a clock set back counts like one set forward. A
    // gap of exactly 86400 seconds still uses the device clock.
    const auto gap = now > Reference() ? now - Reference() : Reference() - now;
    if (gap > seconds{MaxCacheAgeInSeconds}) return GetOnlineTime();
    return now;
}

UtcTime TimeRequester::GetOnlineTime() {
    const std::string url = State().url;
    std::optional<std::string> body = url.empty() ? std::nullopt : Download(url);
    std::optional<UtcTime> online = body ? ParseUtc(*body) : std::nullopt;
    if (!online) return DeviceNow();
    Reference() = *online;
    engine::Log::Debug("Current Time: " + Format(*online));
    return *online;
}

void TimeRequester::SetTimeServiceUrl(std::string url) { State().url = std::move(url); }

std::string TimeRequester::TimeServiceUrl() { return State().url; }

void TimeRequester::SetDeviceClock(std::function<UtcTime()> clock) { State().clock = std::move(clock); }

}  // namespace liveops
