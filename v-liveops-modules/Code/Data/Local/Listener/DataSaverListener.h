#pragma once
// Listeners bind parameter assets to the current module's values once the local data
// has been loaded: on the loader's first OnAfterLoadEvent they unsubscribe (each binds
// once per life), wait `delayMs` of real time, bind the parent asset (when set and not
// bound yet) to the top-level parent of its name, and call Initialized, which binds
// their own asset.
#include <memory>
#include <string>

#include "v-liveops-modules/Code/Data/Local/Listener/LocalDataParameterAsset.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace liveops {

class IVLogger;
class ILocalDataLoader;
class ILocalDataModuleManager;
class ILocalDataSaver;

class DataSaverListener : public engine::Component {
    NIVALOR_COMPONENT(DataSaverListener, engine::Component)
public:
    std::shared_ptr<LocalDataParameterParentAsset> parent;
    int delayMs = 0;
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    ILocalDataLoader* localDataLoader = nullptr;
    ILocalDataSaver* localDataSaver = nullptr;
    IVLogger* vLogger = nullptr;

    static void Describe(engine::TypeDescriber<DataSaverListener>& f);

    void Awake() override;
    void SetParentAsset(std::shared_ptr<LocalDataParameterParentAsset> asset) { parent = std::move(asset); }
    void OnSave();
    bool bindingDone() const { return bound_; }

protected:
    virtual void Initialized() = 0;
    LocalDataParent* ParentNode() const { return parent ? parent->Data.get() : nullptr; }

private:
    void OnAfterLoad();
    void Bind();
    engine::Routine BindAfterDelay();
    engine::Subscription loadSubscription_;
    bool bound_ = false;
};

template <class T>
class ILocalDataParameterListener {
public:
    virtual ~ILocalDataParameterListener() = default;
    virtual engine::Event<>& OnLocalDataParameterChangedEvent() = 0;
};

// Binds `parameterAsset` to the value of its name (under the parent when set), created
// with `defaultValue` when new, and relays the value's changes. A label that holds a
// node of another kind binds nothing and logs an error.
template <class T>
class ParameterDataSaverListener : public DataSaverListener, public ILocalDataParameterListener<T> {
public:
    std::shared_ptr<LocalDataParameterAsset<T>> parameterAsset;
    T defaultValue{};

    engine::Event<>& OnLocalDataParameterChangedEvent() override { return onChanged_; }
    void DOOnChangeParameterAssetValue() { onChanged_.Invoke(); }
    void SetParameterAsset(std::shared_ptr<LocalDataParameterAsset<T>> asset) { parameterAsset = std::move(asset); }

protected:
    void Initialized() override;

private:
    engine::Event<> onChanged_;
    engine::Subscription valueSubscription_;
};

#define NIVALOR_TYPED_LISTENER(Name, T)                                     \
    class Name : public ParameterDataSaverListener<T> {                     \
        NIVALOR_COMPONENT(Name, DataSaverListener)                          \
    public:                                                                 \
        static void Describe(engine::TypeDescriber<Name>& f) {              \
            f.field("defaultValue", &Name::defaultValue);                   \
        }                                                                   \
    };
NIVALOR_TYPED_LISTENER(BoolParameterDataSaverListener, bool)
NIVALOR_TYPED_LISTENER(IntParameterDataSaverListener, int32_t)
NIVALOR_TYPED_LISTENER(StringParameterDataSaverListener, std::string)
NIVALOR_TYPED_LISTENER(FloatParameterDataSaverListener, float)
#undef NIVALOR_TYPED_LISTENER

// Binds its parent asset to the parent of that name under the listener's parent asset.
class ParameterDataParentSaverListener : public DataSaverListener {
    NIVALOR_COMPONENT(ParameterDataParentSaverListener, DataSaverListener)
public:
    std::shared_ptr<LocalDataParameterParentAsset> parameterAsset;
    static void Describe(engine::TypeDescriber<ParameterDataParentSaverListener>&) {}
    void SetParameterAsset(std::shared_ptr<LocalDataParameterParentAsset> asset) { parameterAsset = std::move(asset); }

protected:
    void Initialized() override;
};

// A sample: builds the parents Chapters / Chapter_0 / Levels under its parent asset.
class TestDataSaverListener : public DataSaverListener {
    NIVALOR_COMPONENT(TestDataSaverListener, DataSaverListener)
public:
    static void Describe(engine::TypeDescriber<TestDataSaverListener>&) {}
    std::shared_ptr<LocalDataParent> chapters, chapter, levels;

protected:
    void Initialized() override;
};

extern template class ParameterDataSaverListener<bool>;
extern template class ParameterDataSaverListener<int32_t>;
extern template class ParameterDataSaverListener<std::string>;
extern template class ParameterDataSaverListener<float>;

}  // namespace liveops
