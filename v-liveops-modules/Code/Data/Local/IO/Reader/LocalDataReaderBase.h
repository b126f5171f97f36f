/*
 * Gives readers their two load events and a pair of helpers that end a Load. A derived Load
 * returns through Failed or Completed, which keeps the event and the returned value in step.
 */
#pragma once
#include "v-liveops-modules/Code/Data/Local/IO/ILocalDataIOReader.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalDataReaderBase : public engine::Component, public ILocalDataIOReader {
    NIVALOR_COMPONENT(LocalDataReaderBase, engine::Component)
public:
    engine::Event<>& OnLoadDataCompleted() override { return onLoadDataCompleted_; }
    engine::Event<>& OnLoadDataFailed() override { return onLoadDataFailed_; }

protected:
    std::shared_ptr<LocalSaveData> Failed() {
        onLoadDataFailed_.Invoke();
        return nullptr;
    }
    std::shared_ptr<LocalSaveData> Completed(std::shared_ptr<LocalSaveData> record) {
        // Subscribers run before the caller of Load has the record, and the event does not carry
        // it.
        onLoadDataCompleted_.Invoke();
        return record;
    }

private:
    engine::Event<> onLoadDataCompleted_;
    engine::Event<> onLoadDataFailed_;
};

}  // namespace liveops
