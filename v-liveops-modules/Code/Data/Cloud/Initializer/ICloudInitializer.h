#pragma once
// The cloud start-up service: brings the cloud backend up once per process and says
// how it went. Subscribe when created (before the service's 200-ms start wait ends);
// each event is raised once, on the main thread, and not repeated for late listeners.
#include "engine/event/Event.h"

namespace liveops {

class ICloudInitializer {
public:
    virtual ~ICloudInitializer() = default;
    virtual engine::Event<>& OnInitializeCloudSuccessEvent() = 0;
    virtual engine::Event<>& OnInitializeCloudFailedEvent() = 0;
    // Set when the service is created; nothing reads it.
    virtual bool UpdateCloudOnExit() const = 0;
    virtual void SetUpdateCloudOnExit(bool value) = 0;
};

}  // namespace liveops
