#pragma once
// The cloud storage identity and its notifications. One storage-manager instance
// serves both interfaces.
#include <string>

#include "engine/event/Event.h"

namespace liveops {

class ICloudStorageManager {
public:
    virtual ~ICloudStorageManager() = default;
    // The storage identity: the editor-set id, else the device identifier.
    virtual std::string ID() = 0;
    virtual int SaveVersion() = 0;
    virtual bool IsInitialized() const = 0;
};

class ICloudStorageCallbacks {
public:
    virtual ~ICloudStorageCallbacks() = default;
    virtual engine::Event<int>& OnVersionSavedChange() = 0;
    virtual engine::Event<>& OnReadyToSaveEvent() = 0;
};

}  // namespace liveops
