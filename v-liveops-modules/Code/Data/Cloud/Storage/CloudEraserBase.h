#pragma once
// The order of the erase steps around the back-end step EraseDataSDK(dataName): on
// true OnCloudDataEraseSuccessEvent, on false OnCloudDataEraseFailureEvent.
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudEraser.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class IVLogger;

class CloudEraserBase : public engine::Component, public ICloudEraser {
    NIVALOR_COMPONENT(CloudEraserBase, engine::Component)
public:
    static void Describe(engine::TypeDescriber<CloudEraserBase>& f);

    IVLogger* vLogger = nullptr;

    engine::Event<>& OnCloudDataEraseSuccessEvent() override { return onEraseSuccess_; }
    engine::Event<>& OnCloudDataEraseFailureEvent() override { return onEraseFailure_; }
    engine::Task<bool> EraseData(std::string dataName) override;

protected:
    virtual engine::Task<bool> EraseDataSDK(std::string dataName) = 0;

private:
    engine::Event<> onEraseSuccess_;
    engine::Event<> onEraseFailure_;
};

}  // namespace liveops
