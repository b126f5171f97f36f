/*
 * Holds the two removal events for removers and exposes them through the interface, leaving Erase
 * and HasStoredData to derived classes.
 */
#pragma once
#include "v-liveops-modules/Code/Data/Local/IO/ILocalDataIORemover.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalDataRemoverBase : public engine::Component, public ILocalDataIORemover {
    NIVALOR_COMPONENT(LocalDataRemoverBase, engine::Component)
public:
    engine::Event<>& OnRemoveDataCompleted() override { return onRemoveDataCompleted_; }
    engine::Event<>& OnRemoveDataFailed() override { return onRemoveDataFailed_; }

protected:
    // Protected, since there are no helpers here and derived classes raise these directly.
    engine::Event<> onRemoveDataCompleted_;
    engine::Event<> onRemoveDataFailed_;
};

}  // namespace liveops
