#pragma once
#include <string>

#include "v-liveops-modules/Code/Data/Local/Merge/ILocalDataMerger.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class IVLogger;
class ILocalDataModuleManager;
class LocalSaveData;

class LocalDataMergerBase : public engine::Component, public ILocalDataMerger {
    NIVALOR_COMPONENT(LocalDataMergerBase, engine::Component)
public:
    IVLogger* vLogger = nullptr;
    static void Describe(engine::TypeDescriber<LocalDataMergerBase>& f);

    engine::Event<>& OnBeforeMergeEvent() override { return onBeforeMergeEvent_; }
    engine::Event<>& OnMergeEvent() override { return onMergeEvent_; }
    void MergeLocalData(const CloudDictionary& data) override;
    CloudDictionary UpdateLocalDataParametersAndGetDictionary() override;

protected:
    virtual void Merge(const CloudDictionary& data) = 0;
    virtual CloudDictionary UpdateCurrentLocalDataParameters() = 0;

    // Merges one entry into `saveData`: at the top level (no container) into the live
    // node of that label, else into the lookup's record of that full label; below, into
    // the container's child of that label. Keys that match nothing are skipped.
    void MergeData(const std::string& key, const CloudDictionary& value, LocalSaveData& saveData,
                   LocalDataParent* containerToMerge);
    CloudDictionary UpdateLocalDataParametersAndGetDictionary(const LocalSaveData& saveData);

private:
    engine::Event<> onBeforeMergeEvent_;
    engine::Event<> onMergeEvent_;
};

class SingleModuleLocalDataMerger : public LocalDataMergerBase {
    NIVALOR_COMPONENT(SingleModuleLocalDataMerger, LocalDataMergerBase)
public:
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    static void Describe(engine::TypeDescriber<SingleModuleLocalDataMerger>& f);

protected:
    void Merge(const CloudDictionary& data) override;
    CloudDictionary UpdateCurrentLocalDataParameters() override;
};

}  // namespace liveops
