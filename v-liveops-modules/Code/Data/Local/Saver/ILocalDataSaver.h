#pragma once
#include "engine/event/Event.h"

namespace liveops {

// Saves every save module: OnBeforeSaveEvent (the serialize hooks fill the lists),
// OnSaveEvent (last changes), then the write of each module. IsDirty is set when a
// write's text differed from the previous one and stays set until someone clears it.
class ILocalDataSaver {
public:
    virtual ~ILocalDataSaver() = default;
    virtual bool IsDirty() const = 0;
    virtual void SetIsDirty(bool dirty) = 0;
    virtual engine::Event<>& OnBeforeSaveEvent() = 0;
    virtual engine::Event<>& OnSaveEvent() = 0;
    virtual void SaveLocalData() = 0;
};

}  // namespace liveops
