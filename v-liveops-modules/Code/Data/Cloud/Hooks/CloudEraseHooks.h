#pragma once
// Erase hooks. OnEraseCloudDataConsequence acts on the cloud eraser's success
// (subscribed when created, ended with the component);
// DisableCloudSaverOnEraseCloudDataConsequence then stops the sign-out upload for the
// rest of the run.
//
// EraseLocalAndCloudData.Erase (for a scene binding such as a button) erases the cloud
// copy of the storage identity, then, whatever the cloud answered, the local stored
// data of every module; the values in memory stay as they are. It logs kErasedLine
// only when both erases succeeded, otherwise a line naming the one that failed.
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudEraser.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudSaver.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ILocalDataEraser;
class ILocalDataSaver;

class OnEraseCloudDataConsequence : public engine::Component {
    NIVALOR_COMPONENT(OnEraseCloudDataConsequence, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnEraseCloudDataConsequence>& f) {
        f.inject("cloudEraser", &OnEraseCloudDataConsequence::cloudEraser, engine::InjectMode::Required);
    }
    ICloudEraser* cloudEraser = nullptr;
    void Awake() override;

protected:
    virtual void DoOnEraseCloudData() = 0;

private:
    engine::Subscription subscription_;
};

class DisableCloudSaverOnEraseCloudDataConsequence : public OnEraseCloudDataConsequence {
    NIVALOR_COMPONENT(DisableCloudSaverOnEraseCloudDataConsequence, OnEraseCloudDataConsequence)
public:
    static void Describe(engine::TypeDescriber<DisableCloudSaverOnEraseCloudDataConsequence>& f) {
        f.inject("cloudSaver", &DisableCloudSaverOnEraseCloudDataConsequence::cloudSaver, engine::InjectMode::Required);
    }
    ICloudSaver* cloudSaver = nullptr;

protected:
    void DoOnEraseCloudData() override {
        if (cloudSaver) cloudSaver->SetSaveDataOnExit(false);
    }
};

class EraseLocalAndCloudData : public engine::Component {
    NIVALOR_COMPONENT(EraseLocalAndCloudData, engine::Component)
public:
    static constexpr const char* kErasedLine = "ALL DATA ERASED SUCCESSFULLY!!";
    static constexpr const char* kCloudEraseFailedLine = "Data erase incomplete: the cloud erase failed (local data erased)";
    static constexpr const char* kLocalEraseFailedLine = "Data erase incomplete: the local erase failed (cloud data erased)";
    static constexpr const char* kBothEraseFailedLine = "Data erase failed: neither the cloud nor the local erase succeeded";
    static void Describe(engine::TypeDescriber<EraseLocalAndCloudData>& f);

    ICloudEraser* cloudEraser = nullptr;
    ILocalDataEraser* localDataEraser = nullptr;
    ICloudStorageManager* cloudStorageManager = nullptr;
    ICloudSaver* cloudSaver = nullptr;
    ILocalDataSaver* localDataSaver = nullptr;

    // Starts the erase; it runs on without being waited for.
    void Erase();
    // The erase itself; ends when the local data has been erased.
    engine::Task<void> EraseAsync();
};

}  // namespace liveops
