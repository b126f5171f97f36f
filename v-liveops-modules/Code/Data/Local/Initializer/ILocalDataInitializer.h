#pragma once
#include "engine/event/Event.h"

namespace liveops {

// Starts the local data: OnInitializeEvent, Initialized becomes true, the initialise
// step, OnAfterInitializeEvent (on which the load usually starts).
class ILocalDataInitializer {
public:
    virtual ~ILocalDataInitializer() = default;
    virtual engine::Event<>& OnInitializeEvent() = 0;
    virtual engine::Event<>& OnAfterInitializeEvent() = 0;
    virtual bool Initialized() const = 0;
    virtual void Initialization() = 0;
};

}  // namespace liveops
