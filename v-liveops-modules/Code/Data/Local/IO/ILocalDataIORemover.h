#pragma once
// Removes the stored data of a module.
#include <string_view>

#include "engine/event/Event.h"

namespace liveops {

class ILocalDataIORemover {
public:
    virtual ~ILocalDataIORemover() = default;
    virtual engine::Event<>& OnRemoveDataCompleted() = 0;
    virtual engine::Event<>& OnRemoveDataFailed() = 0;
    // True when stored data was removed and none remains; false when there was none or
    // some of it could not be removed.
    virtual bool Erase(std::string_view fileNameOrKey) = 0;
    // Whether any stored data of the module remains. A remover that cannot tell
    // answers true.
    virtual bool HasStoredData(std::string_view fileNameOrKey) = 0;
};

}  // namespace liveops
