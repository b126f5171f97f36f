#include "v-liveops-modules/Code/Data/Local/Listener/ParameterComponents.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(DOOnLocalDataFloatParameterChanged)
NIVALOR_REGISTER_COMPONENT(DOSaveLocalDataOnLocalDataFloatParameterChanged)
NIVALOR_REGISTER_COMPONENT(ParameterDataFloatAssetSetter)
NIVALOR_REGISTER_COMPONENT(ParameterDataFloatMergeable)
NIVALOR_REGISTER_COMPONENT(AddToLocalDataParameterModifierOnSave)
NIVALOR_REGISTER_COMPONENT(SetGameVersionLocalDataParameterModifierOnSave)

void DOSaveLocalDataOnLocalDataFloatParameterChanged::Describe(
    engine::TypeDescriber<DOSaveLocalDataOnLocalDataFloatParameterChanged>& f) {
    f.inject("localDataSaver", &DOSaveLocalDataOnLocalDataFloatParameterChanged::localDataSaver,
             engine::InjectMode::Required);
}

void DOSaveLocalDataOnLocalDataFloatParameterChanged::DOOnChangeParameterAssetValue() {
    if (localDataSaver) localDataSaver->SaveLocalData();
}

template <class T>
void ParameterDataAssetSetter<T>::SetValue() {
    if (!parameterAsset || !parameterAsset->bound()) {
        engine::Log::Error("Parameter setter on " + gameObject().name() + ": no bound parameter");
        return;
    }
    parameterAsset->SetValue(parameterToSet, sendChangeCallback);
}
template class ParameterDataAssetSetter<float>;

void ParameterDataFloatMergeable::Refresh() {
    if (!parameterAsset || !parameterAsset->bound()) {
        engine::Log::Error("Mergeable on " + gameObject().name() + ": no bound parameter");
        return;
    }
    parameterReceivedFromServer = parameterAsset->GetValue();
}

void AddToLocalDataParameterModifierOnSave::ModifyParameter() {
    if (!localDataParameter || !localDataParameter->bound()) return;
    localDataParameter->SetValue(localDataParameter->GetValue() + 1, notify);
}

void SetGameVersionLocalDataParameterModifierOnSave::ModifyParameter() {
    if (localDataParameter) localDataParameter->SetValue(engine::Application::Current().version(), notify);
}

}  // namespace liveops
