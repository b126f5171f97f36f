#pragma once
// App-open advert events, as the SDK reports them. `code` is the SDK's error code.
#include <cstdint>

#include "engine/event/Event.h"

namespace liveops {

class IAdsAOACallbacks {
public:
    virtual ~IAdsAOACallbacks() = default;
    virtual engine::Event<>& OnAOALoadSuccessEvent() = 0;
    virtual engine::Event<>& OnAOALoadFailedEvent() = 0;
    virtual engine::Event<>& OnAOAOpenedEvent() = 0;
    // The advert failed to open (show error).
    virtual engine::Event<int32_t>& OnAOAErrorEvent() = 0;
    virtual engine::Event<>& OnAOAClosedEvent() = 0;
};

}  // namespace liveops
