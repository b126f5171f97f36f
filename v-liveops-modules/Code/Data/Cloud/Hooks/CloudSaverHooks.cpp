/*
 * Ties each hook to one uploader event: Awake subscribes a lambda that calls the hook's own
 * virtual method, so a concrete hook supplies only the reaction. The events carry no data, so a
 * before-save hook changes the pending upload through the saver.
 */
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudSaverHooks.h"

#include "v-liveops-modules/Code/Data/Local/Merge/ILocalDataMerger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnBeforeSaveCloudData)
NIVALOR_REGISTER_COMPONENT(OnSaveCloudData)
NIVALOR_REGISTER_COMPONENT(OnCloudSignedUpSuccess)
NIVALOR_REGISTER_COMPONENT(OnCloudSignedUpFailure)
NIVALOR_REGISTER_COMPONENT(RefreshLocalDataOnBeforeSaveCloudData)
NIVALOR_REGISTER_COMPONENT(AddBoolParameterToCloudDataOnBeforeSaveCloudData)

void OnBeforeSaveCloudData::Awake() {
    if (cloudSaver) subscription_ = cloudSaver->OnCloudBeforeSaveEvent().Subscribe([this] { BeforeSaveCloudData(); });
}

void OnSaveCloudData::Awake() {
    if (cloudSaver) subscription_ = cloudSaver->OnCloudSaveSuccessEvent().Subscribe([this] { DOOnSaveCloudData(); });
}

void OnCloudSignedUpSuccess::Awake() {
    if (cloudSaver) subscription_ = cloudSaver->OnSignUpSuccessEvent().Subscribe([this] { CloudSignUpSuccess(); });
}

void OnCloudSignedUpFailure::Awake() {
    if (cloudSaver) subscription_ = cloudSaver->OnSignUpFailureEvent().Subscribe([this] { CloudSignUpFailure(); });
}

void RefreshLocalDataOnBeforeSaveCloudData::BeforeSaveCloudData() {
    // Swaps the whole dictionary, so a key that an earlier before-save hook added is lost; hooks
    // that add keys must subscribe after this one.
    if (cloudSaver && localDataMerger) cloudSaver->SetLastDataToBeSaved(localDataMerger->UpdateLocalDataParametersAndGetDictionary());
}

}  // namespace liveops
