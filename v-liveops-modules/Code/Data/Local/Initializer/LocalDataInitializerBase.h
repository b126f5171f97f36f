/*
 * Provides the events, the flag and the fixed sequence of an initializer, so that a derived class
 * supplies only the Initialize step. Callers use the public Initialization, which calls the
 * protected Initialize between the two events.
 */
#pragma once
#include "v-liveops-modules/Code/Data/Local/Initializer/ILocalDataInitializer.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalDataInitializerBase : public engine::Component, public ILocalDataInitializer {
    NIVALOR_COMPONENT(LocalDataInitializerBase, engine::Component)
public:
    engine::Event<>& OnInitializeEvent() override { return onInitializeEvent_; }
    engine::Event<>& OnAfterInitializeEvent() override { return onAfterInitializeEvent_; }
    bool Initialized() const override { return m_initialized; }
    void Initialization() override;

protected:
    virtual void Initialize() = 0;
    // Goes from false to true in Initialization and is not reset there.
    bool m_initialized = false;

private:
    engine::Event<> onInitializeEvent_;
    engine::Event<> onAfterInitializeEvent_;
};

// Has nothing to initialise.
class DummyLocalDataInitializer : public LocalDataInitializerBase {
    NIVALOR_COMPONENT(DummyLocalDataInitializer, LocalDataInitializerBase)
public:
    static void Describe(engine::TypeDescriber<DummyLocalDataInitializer>&) {}

protected:
    // Empty on purpose: Initialization still raises both events and sets the flag, so hooks on
    // them work.
    void Initialize() override {}
};

}  // namespace liveops
