#pragma once
// One cancellation token shared by every caller until someone cancels it.
#include "engine/async/CancellationToken.h"

namespace liveops {

class ICancellationTokenProvider {
public:
    virtual ~ICancellationTokenProvider() = default;
    // Cancels the shared token (nothing when there is none or it is cancelled already).
    virtual void CancelToken() = 0;
    // The shared token; a fresh one once the previous one has been cancelled.
    virtual engine::CancellationToken GetToken() = 0;
};

}  // namespace liveops
