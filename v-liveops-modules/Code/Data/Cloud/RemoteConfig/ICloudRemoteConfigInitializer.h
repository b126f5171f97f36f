#pragma once
// Remote configuration start: defaults, fetch, activation (only after a good fetch),
// then OnFetchAndActivateSuccessfulEvent, after which values can be read.
#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace liveops {

class ICloudRemoteConfigInitializer {
public:
    virtual ~ICloudRemoteConfigInitializer() = default;
    virtual engine::Event<>& OnFetchAndActivateSuccessfulEvent() = 0;
    virtual engine::Task<bool> Initialize() = 0;
};

}  // namespace liveops
