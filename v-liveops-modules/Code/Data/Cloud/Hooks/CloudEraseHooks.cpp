/*
 * Holds two separate paths. OnEraseCloudDataConsequence listens for the cloud eraser's success and
 * passes it to a virtual step that the derived class fills in. EraseLocalAndCloudData drives an
 * erase itself: Erase starts EraseAsync detached, which awaits the cloud step, then runs the local
 * one and logs a single line for the combined outcome.
 */
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudEraseHooks.h"
#include "v-liveops-modules/Code/Utils/Tasks/DetachedTask.h"

#include <exception>

#include "v-liveops-modules/Code/Data/Local/Eraser/ILocalDataEraser.h"
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnEraseCloudDataConsequence)
NIVALOR_REGISTER_COMPONENT(DisableCloudSaverOnEraseCloudDataConsequence)
NIVALOR_REGISTER_COMPONENT(EraseLocalAndCloudData)

void OnEraseCloudDataConsequence::Awake() {
    // The subscription is stored in a member because the handler captures this and must end with
    // the component.
    if (cloudEraser)
        subscription_ = cloudEraser->OnCloudDataEraseSuccessEvent().Subscribe([this] { DoOnEraseCloudData(); });
}

void EraseLocalAndCloudData::Describe(engine::TypeDescriber<EraseLocalAndCloudData>& f) {
    f.inject("cloudEraser", &EraseLocalAndCloudData::cloudEraser, engine::InjectMode::Required);
    f.inject("localDataEraser", &EraseLocalAndCloudData::localDataEraser, engine::InjectMode::Required);
    f.inject("cloudStorageManager", &EraseLocalAndCloudData::cloudStorageManager, engine::InjectMode::Required);
    f.inject("cloudSaver", &EraseLocalAndCloudData::cloudSaver, engine::InjectMode::Optional);
    f.inject("localDataSaver", &EraseLocalAndCloudData::localDataSaver, engine::InjectMode::Optional);
    // Exposes Erase by name to scene bindings, so renaming it here breaks scenes that refer to it.
    f.method("Erase", &EraseLocalAndCloudData::Erase);
}

// Returns at once; the outcome shows only in the log.
void EraseLocalAndCloudData::Erase() { Detach(*this, EraseAsync(), "Data erase"); }

engine::Task<void> EraseLocalAndCloudData::EraseAsync() {
    co_await engine::BindOwner(*this);
    // Starts as false, so a missing eraser or storage manager, or an exception, counts as a failed
    // cloud erase.
    bool cloudErased = false;
    if (cloudEraser && cloudStorageManager) {
        // A cloud erase that fails, in any way, still lets the local erase run.
        try {
            // The identity is read when the erase runs, not when the component is created.
            engine::Task<bool> erase = cloudEraser->EraseData(cloudStorageManager->ID());
            cloudErased = co_await erase;
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Cloud erase failed: ") + e.what());
        }
    }
    // Reached only after the cloud attempt has ended. A missing local eraser counts as a failed
    // local erase.
    const bool localErased = localDataEraser && localDataEraser->EraseLocalData();
    if (cloudErased && localErased) engine::Log::Debug(kErasedLine);
    else if (!cloudErased && !localErased) engine::Log::Error(kBothEraseFailedLine);
    else engine::Log::Error(cloudErased ? kLocalEraseFailedLine : kCloudEraseFailedLine);
}

}  // namespace liveops
