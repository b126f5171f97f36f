#pragma once
// Erases the cloud copy stored under a storage identity. The task ends true after
// OnCloudDataEraseSuccessEvent, false after OnCloudDataEraseFailureEvent.
#include <string>

#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace liveops {

class ICloudEraser {
public:
    virtual ~ICloudEraser() = default;
    virtual engine::Event<>& OnCloudDataEraseSuccessEvent() = 0;
    virtual engine::Event<>& OnCloudDataEraseFailureEvent() = 0;
    virtual engine::Task<bool> EraseData(std::string dataName) = 0;
};

}  // namespace liveops
