/*
 * Gives writers their three events and a pair of helpers that end a Save. A derived Save returns
 * through Failed or Completed, so the event raised agrees with the result.
 */
#pragma once
#include "v-liveops-modules/Code/Data/Local/IO/ILocalDataIOWriter.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalDataWriterBase : public engine::Component, public ILocalDataIOWriter {
    NIVALOR_COMPONENT(LocalDataWriterBase, engine::Component)
public:
    engine::Event<bool>& OnIsDirty() override { return onIsDirty_; }
    engine::Event<>& OnSaveDataCompleted() override { return onSaveDataCompleted_; }
    engine::Event<>& OnSaveDataFailed() override { return onSaveDataFailed_; }

protected:
    bool Failed() {
        onSaveDataFailed_.Invoke();
        return false;
    }
    bool Completed() {
        onSaveDataCompleted_.Invoke();
        return true;
    }
    // Protected because it has no helper: a writer that compares texts, such as
    // LocalDataWriterJson, raises it itself.
    engine::Event<bool> onIsDirty_;

private:
    engine::Event<> onSaveDataCompleted_;
    engine::Event<> onSaveDataFailed_;
};

}  // namespace liveops
