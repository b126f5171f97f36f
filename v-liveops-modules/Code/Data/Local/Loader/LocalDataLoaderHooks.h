#pragma once
// Hooks on the loader's events, and the two that deserialize (and, on a first run
// without a kept cipher key, save at once) when the data has been read.
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveDataContainer.h"
#include "v-liveops-modules/Code/Data/Local/Loader/ILocalDataLoader.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ILocalDataModuleManager;
class ILocalDataSerializer;
class ILocalDataSaver;

#define NIVALOR_LOADER_HOOK(Name, Handler)                           \
    class Name : public engine::Component {                          \
        NIVALOR_COMPONENT(Name, engine::Component)                   \
    public:                                                          \
        ILocalDataLoader* localDataLoader = nullptr;                 \
        static void Describe(engine::TypeDescriber<Name>& f);        \
        void Awake() override;                                       \
                                                                     \
    protected:                                                       \
        virtual void Handler() = 0;                                  \
                                                                     \
    private:                                                         \
        engine::Subscription subscription_;                          \
    };

NIVALOR_LOADER_HOOK(OnBeforeLoadLocalDataConsequence, DoOnBeforeLoadConsequence)
NIVALOR_LOADER_HOOK(OnLoadLocalDataConsequence, DoOnLoadConsequence)
NIVALOR_LOADER_HOOK(OnAfterLoadLocalDataConsequence, DoOnAfterLoadConsequence)
#undef NIVALOR_LOADER_HOOK

// Deserializes every module; then saves when no kept cipher key was read in this run.
class SaveAllLocalDataOnLoad : public OnLoadLocalDataConsequence {
    NIVALOR_COMPONENT(SaveAllLocalDataOnLoad, OnLoadLocalDataConsequence)
public:
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    ILocalDataSerializer* localDataSerializer = nullptr;
    ILocalDataSaver* localDataSaver = nullptr;
    static void Describe(engine::TypeDescriber<SaveAllLocalDataOnLoad>& f);

protected:
    void DoOnLoadConsequence() override;
};

// The same for a module record of its own.
class SaveLocalDataOnLoad : public OnLoadLocalDataConsequence {
    NIVALOR_COMPONENT(SaveLocalDataOnLoad, OnLoadLocalDataConsequence)
public:
    LocalSaveDataSetup localSaveData;
    ILocalDataSerializer* localDataSerializer = nullptr;
    ILocalDataSaver* localDataSaver = nullptr;
    static void Describe(engine::TypeDescriber<SaveLocalDataOnLoad>& f);
    std::shared_ptr<LocalSaveData> Record();

protected:
    void DoOnLoadConsequence() override;

private:
    std::shared_ptr<LocalSaveData> record_;
};

}  // namespace liveops
