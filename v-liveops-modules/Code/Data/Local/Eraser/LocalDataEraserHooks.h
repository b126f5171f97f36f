/*
 * Declares a base component that pairs an eraser with an event subscription and leaves the
 * reaction to DoOnEraseData in derived classes. The one derived class here adds a reference to the
 * saver it acts on.
 */
#pragma once
// Hooks on the eraser's event.
#include "v-liveops-modules/Code/Data/Local/Eraser/ILocalDataEraser.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace liveops {

// Forward declaration is enough for the Ref below and keeps the saver's header out of this one.
class LocalDataSaverBase;

class OnEraseConsequence : public engine::Component {
    NIVALOR_COMPONENT(OnEraseConsequence, engine::Component)
public:
    ILocalDataEraser* localDataEraser = nullptr;
    static void Describe(engine::TypeDescriber<OnEraseConsequence>& f);
    void Awake() override;

protected:
    virtual void DoOnEraseData() = 0;

private:
    engine::Subscription subscription_;
};

// Turns the saver's shutdown save off when the data is erased.
class DisableLocalDataSaverOnErase : public OnEraseConsequence {
    NIVALOR_COMPONENT(DisableLocalDataSaverOnErase, OnEraseConsequence)
public:
    engine::Ref<LocalDataSaverBase> localDataSaver;
    static void Describe(engine::TypeDescriber<DisableLocalDataSaverOnErase>& f);

protected:
    void DoOnEraseData() override;
};

}  // namespace liveops
