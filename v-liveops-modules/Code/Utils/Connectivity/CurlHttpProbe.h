#pragma once
// The HTTP probe over libcurl (certificates verified; http and https only).
#include "v-liveops-modules/Code/Utils/Connectivity/IHttpProbe.h"

namespace liveops {

class CurlHttpProbe : public IHttpProbe {
public:
    CurlHttpProbe();
    std::optional<int> Get(const std::string& url, int timeoutMs, const std::atomic<bool>& cancelled) override;
};

}  // namespace liveops
