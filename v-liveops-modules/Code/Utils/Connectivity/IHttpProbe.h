#pragma once
// One blocking HTTP GET whose answer is only its status code. Implementations must be
// callable from any thread, several at once.
#include <atomic>
#include <optional>
#include <string>

namespace liveops {

class IHttpProbe {
public:
    virtual ~IHttpProbe() = default;
    // Sends GET `url` and returns the response's status code, or nullopt on any error
    // (time-out after `timeoutMs` for the whole request, no network, name resolution,
    // TLS, or `cancelled` becoming true while the request runs). Redirects are not
    // followed: their status is the answer.
    virtual std::optional<int> Get(const std::string& url, int timeoutMs, const std::atomic<bool>& cancelled) = 0;
};

}  // namespace liveops
