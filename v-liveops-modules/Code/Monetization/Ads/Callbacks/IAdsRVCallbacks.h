#pragma once
// Rewarded advert events, as the SDK reports them. `code` is the SDK's error code.
#include <cstdint>

#include "engine/event/Event.h"

namespace liveops {

class IAdsRVCallbacks {
public:
    virtual ~IAdsRVCallbacks() = default;
    virtual engine::Event<>& OnRVLoadedEvent() = 0;
    virtual engine::Event<int32_t>& OnRVLoadFailedEvent() = 0;
    virtual engine::Event<>& OnRVOpenedEvent() = 0;
    virtual engine::Event<>& OnRVClosedEvent() = 0;
    // The advert failed to open (show error).
    virtual engine::Event<int32_t>& OnRVErrorEvent() = 0;
    // The reward was earned (`completed` true).
    virtual engine::Event<bool>& OnRVRewardReceivedEvent() = 0;
    // Never raised by the SDK adapter; kept for subscribers.
    virtual engine::Event<bool>& OnRVAvailableEvent() = 0;
};

}  // namespace liveops
