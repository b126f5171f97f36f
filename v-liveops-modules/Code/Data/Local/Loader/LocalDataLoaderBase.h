#pragma once
#include <memory>

#include "v-liveops-modules/Code/Data/Local/Loader/ILocalDataLoader.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class IVLogger;
class ILocalDataIOReader;
class ILocalDataModuleManager;
class LocalSaveData;

class LocalDataLoaderBase : public engine::Component, public ILocalDataLoader {
    NIVALOR_COMPONENT(LocalDataLoaderBase, engine::Component)
public:
    ILocalDataIOReader* dataIOReader = nullptr;
    IVLogger* vLogger = nullptr;

    static void Describe(engine::TypeDescriber<LocalDataLoaderBase>& f);

    engine::Event<>& OnBeforeLoadEvent() override { return onBeforeLoadEvent_; }
    engine::Event<>& OnLoadEvent() override { return onLoadEvent_; }
    engine::Event<>& OnAfterLoadEvent() override { return onAfterLoadEvent_; }
    // Runs the whole load before it returns. A load asked for while one runs (from one
    // of its own events) is skipped with a warning.
    void LoadLocalData() override;

protected:
    virtual void Load() = 0;
    // The record the reader holds for the module, or null.
    std::shared_ptr<LocalSaveData> Load(const LocalSaveData& saveData);

private:
    // Raises `event`; an error in a listener is logged and does not stop the load.
    void Raise(engine::Event<>& event, const char* name);
    engine::Event<> onBeforeLoadEvent_;
    engine::Event<> onLoadEvent_;
    engine::Event<> onAfterLoadEvent_;
    bool loading_ = false;
};

// Loads each module of the module manager in array order. A record read back replaces
// the stored form of the module's record in place: the live tree (and every value bound
// to it) stays, and each live value takes its stored value, so changes made after a
// second load are still saved. A record stored under another module name is logged and
// taken under the configured name.
class SingleModuleLocalDataLoader : public LocalDataLoaderBase {
    NIVALOR_COMPONENT(SingleModuleLocalDataLoader, LocalDataLoaderBase)
public:
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    static void Describe(engine::TypeDescriber<SingleModuleLocalDataLoader>& f);

protected:
    void Load() override;
};

}  // namespace liveops
