#pragma once
// Reads a module record from one storage entry named after the module. A missing,
// unreadable or invalid entry gives null and raises OnLoadDataFailed; a record read
// raises OnLoadDataCompleted. Nothing throws.
#include <memory>
#include <string_view>

#include "engine/event/Event.h"

namespace liveops {

class LocalSaveData;

class ILocalDataIOReader {
public:
    virtual ~ILocalDataIOReader() = default;
    virtual engine::Event<>& OnLoadDataCompleted() = 0;
    virtual engine::Event<>& OnLoadDataFailed() = 0;
    virtual std::shared_ptr<LocalSaveData> Load(std::string_view fileNameOrKey) = 0;
};

}  // namespace liveops
