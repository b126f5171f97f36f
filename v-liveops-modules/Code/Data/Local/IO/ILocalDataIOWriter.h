#pragma once
// Writes a module record to one storage entry named after the module. True when the
// entry now holds the record (OnSaveDataCompleted), false when it could not be written
// (OnSaveDataFailed; the previous entry is left as it was). OnIsDirty reports whether
// the text differs from the one last written for that module in this run.
#include <string_view>

#include "engine/event/Event.h"

namespace liveops {

class LocalSaveData;

class ILocalDataIOWriter {
public:
    virtual ~ILocalDataIOWriter() = default;
    virtual engine::Event<bool>& OnIsDirty() = 0;
    virtual engine::Event<>& OnSaveDataCompleted() = 0;
    virtual engine::Event<>& OnSaveDataFailed() = 0;
    virtual bool Save(const LocalSaveData& dataToSave, std::string_view fileNameOrKey) = 0;
};

}  // namespace liveops
