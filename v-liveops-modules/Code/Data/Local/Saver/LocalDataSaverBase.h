#pragma once
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class IVLogger;
class ILocalDataIOWriter;
class ILocalDataModuleManager;
class LocalSaveData;

class LocalDataSaverBase : public engine::Component, public ILocalDataSaver {
    NIVALOR_COMPONENT(LocalDataSaverBase, engine::Component)
public:
    // Save when the component is disabled or destroyed (only while saving is on).
    bool forceSaveOnDisable = true;
    ILocalDataIOWriter* localDataWriter = nullptr;
    IVLogger* vLogger = nullptr;

    static void Describe(engine::TypeDescriber<LocalDataSaverBase>& f);

    bool IsDirty() const override { return isDirty_; }
    void SetIsDirty(bool dirty) override { isDirty_ = dirty; }
    engine::Event<>& OnBeforeSaveEvent() override { return onBeforeSaveEvent_; }
    engine::Event<>& OnSaveEvent() override { return onSaveEvent_; }
    void SaveLocalData() override;

    // Turns saving on shutdown on or off (off at creation).
    void SetServiceState(bool state) { canSave = state; }
    bool serviceState() const { return canSave; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Save() = 0;
    // A writer's report: a differing text sets IsDirty; an unchanged one leaves it.
    virtual void DoOnDirty(bool isDirty);
    // Writes one module under its name; false when it could not be written.
    bool Save(const LocalSaveData& saveData);

    bool canSave = false;

private:
    engine::Event<> onBeforeSaveEvent_;
    engine::Event<> onSaveEvent_;
    engine::Subscription dirtySubscription_;
    bool isDirty_ = false;
};

// Writes every module of the module manager in array order.
class SingleModuleLocalDataSaver : public LocalDataSaverBase {
    NIVALOR_COMPONENT(SingleModuleLocalDataSaver, LocalDataSaverBase)
public:
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    static void Describe(engine::TypeDescriber<SingleModuleLocalDataSaver>& f);

protected:
    void Save() override;
};

}  // namespace liveops
