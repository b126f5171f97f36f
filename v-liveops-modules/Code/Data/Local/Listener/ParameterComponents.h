#pragma once
// Components around bound parameters: change relays, the save-on-change relay, a
// setter, the cloud mergeable and the modifiers run on every save.
#include <memory>
#include <string>

#include "v-liveops-modules/Code/Data/Local/Listener/DataSaverListener.h"
#include "v-liveops-modules/Code/Data/Local/Listener/ICloudMergeable.h"
#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverHooks.h"

namespace liveops {

// Runs its handler whenever the typed listener on the same object relays a change. A
// relay that finds no listener there does nothing.
template <class T>
class DOOnLocalDataParameterChanged : public engine::Component {
public:
    std::shared_ptr<LocalDataParameterAsset<T>> localData;
    void Awake() override {
        for (engine::Component* c : gameObject().template GetComponents<engine::Component>())
            if (auto* listener = dynamic_cast<ILocalDataParameterListener<T>*>(c)) {
                subscription_ =
                    listener->OnLocalDataParameterChangedEvent().Subscribe([this] { DOOnChangeParameterAssetValue(); });
                return;
            }
    }

protected:
    virtual void DOOnChangeParameterAssetValue() = 0;

private:
    engine::Subscription subscription_;
};

class DOOnLocalDataFloatParameterChanged : public DOOnLocalDataParameterChanged<float> {
    NIVALOR_COMPONENT(DOOnLocalDataFloatParameterChanged, engine::Component)
public:
    static void Describe(engine::TypeDescriber<DOOnLocalDataFloatParameterChanged>&) {}
};

// Saves whenever the float parameter relayed on its object changes with notification.
class DOSaveLocalDataOnLocalDataFloatParameterChanged : public DOOnLocalDataFloatParameterChanged {
    NIVALOR_COMPONENT(DOSaveLocalDataOnLocalDataFloatParameterChanged, DOOnLocalDataFloatParameterChanged)
public:
    ILocalDataSaver* localDataSaver = nullptr;
    static void Describe(engine::TypeDescriber<DOSaveLocalDataOnLocalDataFloatParameterChanged>& f);

protected:
    void DOOnChangeParameterAssetValue() override;
};

// Sets the bound value to `parameterToSet`, notifying when `sendChangeCallback` is set
// (with a save-on-change relay watching, every call saves). Unbound: logged, nothing set.
template <class T>
class ParameterDataAssetSetter : public engine::Component {
public:
    std::shared_ptr<LocalDataParameterAsset<T>> parameterAsset;
    T parameterToSet{};
    bool sendChangeCallback = false;
    void SetValue();
};

class ParameterDataFloatAssetSetter : public ParameterDataAssetSetter<float> {
    NIVALOR_COMPONENT(ParameterDataFloatAssetSetter, engine::Component)
public:
    static void Describe(engine::TypeDescriber<ParameterDataFloatAssetSetter>& f) {
        f.field("parameterToSet", &ParameterDataFloatAssetSetter::parameterToSet);
        f.field("sendChangeCallback", &ParameterDataFloatAssetSetter::sendChangeCallback);
        f.method("SetFloatValue", &ParameterDataFloatAssetSetter::SetFloatValue);
    }
    void SetFloatValue() { SetValue(); }
};

template <class T>
class ParameterDataMergeable : public engine::Component, public ICloudMergeable {
public:
    std::shared_ptr<LocalDataParameterAsset<T>> parameterAsset;
};

// Records the bound value as the one received from the cloud.
class ParameterDataFloatMergeable : public ParameterDataMergeable<float> {
    NIVALOR_COMPONENT(ParameterDataFloatMergeable, engine::Component)
public:
    float parameterReceivedFromServer = 0.f;
    static void Describe(engine::TypeDescriber<ParameterDataFloatMergeable>& f) {
        f.field("parameterReceivedFromServer", &ParameterDataFloatMergeable::parameterReceivedFromServer);
    }
    void Refresh() override;
};

// Changes its parameter on every save, after the lists are built and before the write
// (the lists hold the live nodes, so the change is part of that save).
template <class T>
class LocalDataParameterModifierOnSave : public OnSaveLocalDataConsequence {
public:
    std::shared_ptr<LocalDataParameterAsset<T>> localDataParameter;
    bool notify = false;

protected:
    void DoOnSaveConsequence() override { ModifyParameter(); }
    virtual void ModifyParameter() = 0;
};

// Adds 1 to its int parameter on every save.
class AddToLocalDataParameterModifierOnSave : public LocalDataParameterModifierOnSave<int32_t> {
    NIVALOR_COMPONENT(AddToLocalDataParameterModifierOnSave, OnSaveLocalDataConsequence)
public:
    static void Describe(engine::TypeDescriber<AddToLocalDataParameterModifierOnSave>& f) {
        f.field("notify", &AddToLocalDataParameterModifierOnSave::notify);
    }

protected:
    void ModifyParameter() override;
};

// Writes the application's version into its string parameter on every save.
class SetGameVersionLocalDataParameterModifierOnSave : public LocalDataParameterModifierOnSave<std::string> {
    NIVALOR_COMPONENT(SetGameVersionLocalDataParameterModifierOnSave, OnSaveLocalDataConsequence)
public:
    static void Describe(engine::TypeDescriber<SetGameVersionLocalDataParameterModifierOnSave>& f) {
        f.field("notify", &SetGameVersionLocalDataParameterModifierOnSave::notify);
    }

protected:
    void ModifyParameter() override;
};

}  // namespace liveops
