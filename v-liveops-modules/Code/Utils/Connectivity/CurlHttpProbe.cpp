/*
 * Performs a blocking HTTP GET with a fresh libcurl handle per call and reduces the answer to its
 * status code. The constructor does curl's global set-up, and Get then configures a handle, runs
 * the transfer and maps each failure to nullopt. During the transfer curl calls DiscardBody for
 * received data and CheckCancelled to poll the caller's flag, so another thread can abort a
 * running request.
 */
#include "v-liveops-modules/Code/Utils/Connectivity/CurlHttpProbe.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace liveops {

namespace {

// curl treats a return value other than the byte count it passed as a write error, so the full
// size is reported although nothing is kept.
size_t DiscardBody(char* /*data*/, size_t size, size_t count, void* /*user*/) { return size * count; }

int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero answer aborts the transfer.
    return static_cast<const std::atomic<bool>*>(user)->load(std::memory_order_acquire) ? 1 : 0;
}

}  // namespace

CurlHttpProbe::CurlHttpProbe() {
    // curl's global set-up is not thread-safe; do it once, before any request thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<int> CurlHttpProbe::Get(const std::string& url, int timeoutMs, const std::atomic<bool>& cancelled) {
    if (cancelled.load(std::memory_order_acquire)) return std::nullopt;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return std::nullopt;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // a captive portal's redirect is not "online"
    // curl reads a time-out of 0 as no limit, so zero and negative values become 1 ms instead of a
    // request that could hang.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs > 0 ? timeoutMs : 1));
    // Keeps curl from using signals for time-outs, which is required when transfers run on several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // curl calls the progress callback only when NOPROGRESS is 0; without this line cancellation
    // would go unnoticed during the transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
    // CURLE_OK means the transfer completed, not that the server approved: a 404 also gets past
    // here and is returned as 404.
    if (curl_easy_perform(h) != CURLE_OK) return std::nullopt;
    long status = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return std::nullopt;
    return static_cast<int>(status);
}

}  // namespace liveops
