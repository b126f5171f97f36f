#pragma once
#include "engine/event/Event.h"

namespace liveops {

// Loads every save module: OnBeforeLoadEvent, the read of each module, OnLoadEvent,
// OnAfterLoadEvent. A module that cannot be read keeps its record and is reported; the
// others still load and both events after the read still fire.
class ILocalDataLoader {
public:
    virtual ~ILocalDataLoader() = default;
    virtual engine::Event<>& OnBeforeLoadEvent() = 0;
    virtual engine::Event<>& OnLoadEvent() = 0;
    virtual engine::Event<>& OnAfterLoadEvent() = 0;
    virtual void LoadLocalData() = 0;
};

}  // namespace liveops
