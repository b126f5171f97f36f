/*
 * Declares the hooks that do work when local data is saved. Two abstract components each keep a
 * saver pointer and one event subscription and leave the work to a pure virtual method, which a
 * concrete hook supplies. The three concrete classes here build on the before-save base: they
 * differ in whether they cover every module or one record, and in whether they have the means to
 * load first. Their collaborators are raw pointers that start null and have to be filled in before
 * the hook uses them.
 */
#pragma once
// Hooks on the saver's events: the serialize steps before a save.
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveDataContainer.h"
#include "v-liveops-modules/Code/Data/Local/Saver/ILocalDataSaver.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class IVLogger;
class ILocalDataInitializer;
class ILocalDataLoader;
class ILocalDataModuleManager;
class ILocalDataSerializer;

class OnBeforeSaveLocalDataConsequence : public engine::Component {
    NIVALOR_COMPONENT(OnBeforeSaveLocalDataConsequence, engine::Component)
public:
    ILocalDataSaver* localDataSaver = nullptr;
    static void Describe(engine::TypeDescriber<OnBeforeSaveLocalDataConsequence>& f);
    void Awake() override;

protected:
    virtual void DoOnBeforeSaveConsequence() = 0;

private:
    // Held as a member, so it is destroyed together with the component.
    engine::Subscription subscription_;
};

class OnSaveLocalDataConsequence : public engine::Component {
    NIVALOR_COMPONENT(OnSaveLocalDataConsequence, engine::Component)
public:
    ILocalDataSaver* localDataSaver = nullptr;
    static void Describe(engine::TypeDescriber<OnSaveLocalDataConsequence>& f);
    void Awake() override;

protected:
    virtual void DoOnSaveConsequence() = 0;

private:
    engine::Subscription subscription_;
};

// Before a save: loads first while the local data is not initialised, then serializes
// every module.
class LoadAllLocalDataBeforeSave : public OnBeforeSaveLocalDataConsequence {
    NIVALOR_COMPONENT(LoadAllLocalDataBeforeSave, OnBeforeSaveLocalDataConsequence)
public:
    ILocalDataInitializer* localDataInitializer = nullptr;
    ILocalDataLoader* localDataLoader = nullptr;
    ILocalDataModuleManager* localDataModuleManager = nullptr;
    ILocalDataSerializer* localDataSerializer = nullptr;
    IVLogger* vLogger = nullptr;
    static void Describe(engine::TypeDescriber<LoadAllLocalDataBeforeSave>& f);

protected:
    void DoOnBeforeSaveConsequence() override;
};

// The same for a module record of its own.
class SerializeLocalDataBeforeSave : public OnBeforeSaveLocalDataConsequence {
    NIVALOR_COMPONENT(SerializeLocalDataBeforeSave, OnBeforeSaveLocalDataConsequence)
public:
    LocalSaveDataSetup localSaveData;
    ILocalDataInitializer* localDataInitializer = nullptr;
    ILocalDataLoader* localDataLoader = nullptr;
    ILocalDataSerializer* localDataSerializer = nullptr;
    IVLogger* vLogger = nullptr;
    static void Describe(engine::TypeDescriber<SerializeLocalDataBeforeSave>& f);
    // Hands out a shared pointer, so a caller that keeps it holds the record alive even after this
    // component is gone.
    std::shared_ptr<LocalSaveData> Record();

protected:
    void DoOnBeforeSaveConsequence() override;

private:
    // Starts out empty, unlike localSaveData, which is a plain value and exists as soon as the
    // component does.
    std::shared_ptr<LocalSaveData> record_;
};

// Serializes a module record of its own before every save.
class SerializeDataOnBeforeSave : public OnBeforeSaveLocalDataConsequence {
    NIVALOR_COMPONENT(SerializeDataOnBeforeSave, OnBeforeSaveLocalDataConsequence)
public:
    LocalSaveDataSetup localSaveData;
    // No initializer or loader pointer stands beside it, so unlike the hook above this one has no
    // means of its own to load first.
    ILocalDataSerializer* localDataSerializer = nullptr;
    static void Describe(engine::TypeDescriber<SerializeDataOnBeforeSave>& f);
    std::shared_ptr<LocalSaveData> Record();

protected:
    void DoOnBeforeSaveConsequence() override;

private:
    std::shared_ptr<LocalSaveData> record_;
};

}  // namespace liveops
