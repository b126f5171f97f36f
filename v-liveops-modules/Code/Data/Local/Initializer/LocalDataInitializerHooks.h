#pragma once
// Hooks on the initializer's events, and the component that starts it.
#include "v-liveops-modules/Code/Data/Local/Initializer/ILocalDataInitializer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class ILocalDataLoader;
class LocalDataInitializerBase;

class OnInitializeConsequence : public engine::Component {
    NIVALOR_COMPONENT(OnInitializeConsequence, engine::Component)
public:
    ILocalDataInitializer* localDataInitializer = nullptr;
    static void Describe(engine::TypeDescriber<OnInitializeConsequence>& f);
    void Awake() override;

protected:
    virtual void DoOnInitializeLocalData() = 0;

private:
    engine::Subscription subscription_;
};

class OnAfterInitializeConsequence : public engine::Component {
    NIVALOR_COMPONENT(OnAfterInitializeConsequence, engine::Component)
public:
    ILocalDataInitializer* localDataInitializer = nullptr;
    static void Describe(engine::TypeDescriber<OnAfterInitializeConsequence>& f);
    void Awake() override;

protected:
    virtual void DoOnAfterInitializeEvent() = 0;

private:
    engine::Subscription subscription_;
};

// Starts the load once the local data is initialised.
class LoadLocalDataOnAfterInitialize : public OnAfterInitializeConsequence {
    NIVALOR_COMPONENT(LoadLocalDataOnAfterInitialize, OnAfterInitializeConsequence)
public:
    ILocalDataLoader* localDataLoader = nullptr;
    static void Describe(engine::TypeDescriber<LoadLocalDataOnAfterInitialize>& f);

protected:
    void DoOnAfterInitializeEvent() override;
};

// Initialises the local data when the scene starts running: the initializer set in the
// editor, else the one the container binds (a reference into a service template would
// name the template, not the running service).
class InitializeLocalDataOnStart : public engine::Component {
    NIVALOR_COMPONENT(InitializeLocalDataOnStart, engine::Component)
public:
    engine::Ref<LocalDataInitializerBase> localDataInitializer;
    ILocalDataInitializer* boundInitializer = nullptr;
    static void Describe(engine::TypeDescriber<InitializeLocalDataOnStart>& f);
    void Start() override;
};

}  // namespace liveops
