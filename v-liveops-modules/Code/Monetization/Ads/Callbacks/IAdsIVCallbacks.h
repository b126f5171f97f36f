#pragma once
// Interstitial events, as the SDK reports them. `code` is the SDK's error code.
#include <cstdint>

#include "engine/event/Event.h"

namespace liveops {

class IAdsIVCallbacks {
public:
    virtual ~IAdsIVCallbacks() = default;
    virtual engine::Event<>& OnIVLoadedEvent() = 0;
    virtual engine::Event<int32_t>& OnIVLoadFailedEvent() = 0;
    virtual engine::Event<>& OnIVOpenedEvent() = 0;
    virtual engine::Event<>& OnIVClosedEvent() = 0;
    // The advert failed to open (show error).
    virtual engine::Event<int32_t>& OnIVErrorEvent() = 0;
};

}  // namespace liveops
