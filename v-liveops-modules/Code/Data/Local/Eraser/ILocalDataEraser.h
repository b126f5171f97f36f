#pragma once
#include "engine/event/Event.h"

namespace liveops {

// Removes the stored data of every module (the values in memory stay). True only when
// no stored data of any module remains afterwards.
class ILocalDataEraser {
public:
    virtual ~ILocalDataEraser() = default;
    virtual engine::Event<>& OnErase() = 0;
    virtual bool EraseLocalData() = 0;
};

}  // namespace liveops
