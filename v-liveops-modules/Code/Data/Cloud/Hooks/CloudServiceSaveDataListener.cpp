/*
 * Binds two parameter assets to nodes of the local data in Initialized, then keeps both up to date
 * from the storage's saved-version event, which Awake subscribes to.
 */
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudServiceSaveDataListener.h"

#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudServiceSaveDataListener)

void CloudServiceSaveDataListener::Awake() {
    DataSaverListener::Awake();
    if (cloudStorageCallbacks)
        versionSubscription_ =
            cloudStorageCallbacks->OnVersionSavedChange().Subscribe([this](int time) { OnVersionChange(time); });
}

void CloudServiceSaveDataListener::Initialized() {
    CloudLogWithTitle(vLogger, "CLOUD", "Initialized Main DataSaver Listener", LoggerColor::BLUE);
    if (saveVersion) {
        // The 0 is used only when the label is new. A null node means the label holds another kind
        // of value; the asset then stays unbound and the error is logged.
        if (auto node = localDataModuleManager->GetData(saveVersion->parameterName, int32_t{0})) saveVersion->SetData(node);
        else engine::Log::Error("Save version <" + saveVersion->parameterName + "> cannot be bound: its label holds a value of another kind");
    }
    if (gameVersion) {
        // An existing label keeps its stored version here, so after an application update the old
        // string stays until the next OnVersionChange.
        if (auto node = localDataModuleManager->GetData(gameVersion->parameterName, engine::Application::Current().version()))
            gameVersion->SetData(node);
        else engine::Log::Error("Game version <" + gameVersion->parameterName + "> cannot be bound: its label holds a value of another kind");
    }
}

void CloudServiceSaveDataListener::OnVersionChange(int time) {
    if (saveVersion) saveVersion->SetValue(time, false);
    if (gameVersion) gameVersion->SetValue(engine::Application::Current().version(), false);
}

}  // namespace liveops
