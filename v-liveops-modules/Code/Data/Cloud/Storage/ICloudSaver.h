#pragma once
// The cloud uploader. SaveData() raises OnCloudBeforeSaveEvent (the before-save hooks
// fill LastDataToBeSaved there) and uploads that dictionary under the storage identity;
// SaveData(data) uploads the given dictionary without the before-save event; SignUp
// uploads the sign-up document. Each task ends true on success (after the success
// events), false after the failure events, and faults (no event) when the back-end or
// a subscriber throws.
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataBase.h"
#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace liveops {

class ICloudSaver {
public:
    virtual ~ICloudSaver() = default;
    virtual engine::Event<>& OnSignUpSuccessEvent() = 0;
    virtual engine::Event<>& OnSignUpFailureEvent() = 0;
    virtual engine::Event<>& OnCloudBeforeSaveEvent() = 0;
    virtual engine::Event<>& OnCloudSaveSuccessEvent() = 0;
    virtual engine::Event<>& OnCloudSaveFailureEvent() = 0;
    virtual CloudDictionary& LastDataToBeSaved() = 0;
    virtual void SetLastDataToBeSaved(CloudDictionary data) = 0;
    // Whether the sign-out hook uploads; turned off after a cloud erase.
    virtual bool SaveDataOnExit() const = 0;
    virtual void SetSaveDataOnExit(bool value) = 0;
    virtual engine::Task<bool> SaveData() = 0;
    virtual engine::Task<bool> SaveData(CloudDictionary dataToSave) = 0;
    virtual engine::Task<bool> SignUp() = 0;
};

}  // namespace liveops
