#include "v-liveops-modules/Code/Data/Local/Listener/DataSaverListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/ILocalDataModuleManager.h"
#include "v-liveops-modules/Code/Data/Local/Loader/ILocalDataLoader.h"
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(DataSaverListener)
NIVALOR_REGISTER_COMPONENT(BoolParameterDataSaverListener)
NIVALOR_REGISTER_COMPONENT(IntParameterDataSaverListener)
NIVALOR_REGISTER_COMPONENT(StringParameterDataSaverListener)
NIVALOR_REGISTER_COMPONENT(FloatParameterDataSaverListener)
NIVALOR_REGISTER_COMPONENT(ParameterDataParentSaverListener)
NIVALOR_REGISTER_COMPONENT(TestDataSaverListener)

void DataSaverListener::Describe(engine::TypeDescriber<DataSaverListener>& f) {
    f.field("delayMs", &DataSaverListener::delayMs);
    f.inject("localDataModuleManager", &DataSaverListener::localDataModuleManager, engine::InjectMode::Required);
    f.inject("localDataLoader", &DataSaverListener::localDataLoader, engine::InjectMode::Required);
    f.inject("localDataSaver", &DataSaverListener::localDataSaver, engine::InjectMode::Optional);
    f.inject("vLogger", &DataSaverListener::vLogger, engine::InjectMode::Optional);
}

void DataSaverListener::Awake() {
    if (localDataLoader)
        loadSubscription_ = localDataLoader->OnAfterLoadEvent().Subscribe([this] { OnAfterLoad(); });
}

void DataSaverListener::OnAfterLoad() {
    loadSubscription_.Reset();
    if (delayMs <= 0) Bind();
    else StartRoutine("BindAfterDelay", BindAfterDelay());
}

engine::Routine DataSaverListener::BindAfterDelay() {
    co_await engine::WaitForSecondsRealtime(delayMs / 1000.0);
    Bind();
}

void DataSaverListener::Bind() {
    if (!localDataModuleManager) return;
    if (parent) {
        std::string full = parent->Data ? parent->Data->FullLabel() : std::string();
        engine::Log::Debug("Inicializar el DataSaverListener, parent " + parent->parentName + " initialized = " +
                           (parent->Data ? "True" : "False") + ", Fulllabel = " + full);
        // A parent asset another listener has bound already (a nested parent) stays as it is.
        if (!parent->Data) parent->SetData(localDataModuleManager->GetParentData(parent->parentName));
    }
    if (vLogger) vLogger->LogWithTitle("LOCAL SAVE", "On Initialize DataSaverListener!", LoggerColor::WHITE, this);
    bound_ = true;
    Initialized();
}

void DataSaverListener::OnSave() {
    if (vLogger) vLogger->LogWithTitle("LOCAL SAVE", "Save data from " + gameObject().name(), LoggerColor::WHITE, this);
}

template <class T>
void ParameterDataSaverListener<T>::Initialized() {
    if (!parameterAsset) {
        engine::Log::Error("Listener on " + gameObject().name() + " has no parameter asset");
        return;
    }
    auto node = localDataModuleManager->GetData(parameterAsset->parameterName, defaultValue, ParentNode());
    if (!node) {
        engine::Log::Error("Parameter <" + parameterAsset->parameterName +
                           "> cannot be bound: its label holds a value of another kind");
        return;
    }
    parameterAsset->SetData(node);
    valueSubscription_ = node->OnChangeValue.Subscribe([this] { DOOnChangeParameterAssetValue(); });
}

template class ParameterDataSaverListener<bool>;
template class ParameterDataSaverListener<int32_t>;
template class ParameterDataSaverListener<std::string>;
template class ParameterDataSaverListener<float>;

void ParameterDataParentSaverListener::Initialized() {
    if (!parameterAsset || !parent) {
        engine::Log::Error("Parent listener on " + gameObject().name() + " needs its asset and a parent asset");
        return;
    }
    std::string full = parent->Data ? parent->Data->FullLabel() : std::string();
    engine::Log::Debug("Inicializar el DataSaverListener del parámetro " + parameterAsset->parentName +
                       ", parent is " + parent->parentName + " initialized = " + (parent->Data ? "True" : "False") +
                       ", Fulllabel = " + full);
    parameterAsset->SetData(localDataModuleManager->GetParentData(parameterAsset->parentName, parent->Data.get()));
}

void TestDataSaverListener::Initialized() {
    if (!parent || !parent->Data) {
        engine::Log::Error("TestDataSaverListener needs a bound parent asset");
        return;
    }
    chapters = LocalDataParent::Create("Chapters", parent->Data.get());
    chapter = chapters ? LocalDataParent::Create("Chapter_" + std::to_string(0), chapters.get()) : nullptr;
    levels = chapter ? LocalDataParent::Create("Levels", chapter.get()) : nullptr;
}

}  // namespace liveops
