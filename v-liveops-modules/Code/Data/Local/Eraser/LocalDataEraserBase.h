/*
 * Splits erasing into a fixed frame and a replaceable part: the base owns the event and the order
 * of EraseLocalData, and a subclass decides in Erase() which records go to the per-record
 * overload.
 */
#pragma once
#include "v-liveops-modules/Code/Data/Local/Eraser/ILocalDataEraser.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ILocalDataIORemover;
class ILocalDataModuleManager;
class LocalSaveData;

class LocalDataEraserBase : public engine::Component, public ILocalDataEraser {
    NIVALOR_COMPONENT(LocalDataEraserBase, engine::Component)
public:
    // Filled by injection; while null, the per-record Erase logs an error and returns false.
    ILocalDataIORemover* dataManager = nullptr;
    static void Describe(engine::TypeDescriber<LocalDataEraserBase>& f);

    engine::Event<>& OnErase() override { return onErase_; }
    bool EraseLocalData() override;

protected:
    virtual bool Erase() = 0;
    // Removes one module's stored data; true when none of it remains.
    bool Erase(const LocalSaveData& saveData);

private:
    engine::Event<> onErase_;
};

class SingleModuleLocalDataEraser : public LocalDataEraserBase {
    NIVALOR_COMPONENT(SingleModuleLocalDataEraser, LocalDataEraserBase)
public:
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    static void Describe(engine::TypeDescriber<SingleModuleLocalDataEraser>& f);

protected:
    // Hides the base's per-record overload within this class, so calls to that one need the
    // LocalDataEraserBase:: prefix.
    bool Erase() override;
};

}  // namespace liveops
