#pragma once
// The cloud start-up sequence: 200 ms of real time after the service starts, the SDK
// step (InitializeSDK), then, only after a good SDK step, the anonymous sign-in; then
// exactly one of the two events, by whether the authenticator is signed in. A step that
// throws is logged, recorded with the crash reporter and counts as a failed start (the
// failed event, once). No retry, no timeout; it runs once per service and ends with the
// component.
#include "v-liveops-modules/Code/Data/Cloud/Authentication/ICloudAuthenticator.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/ICloudInitializer.h"
#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"
#include "v-liveops-modules/Code/Utils/Time/ITimeAdapter.h"
#include "engine/async/Task.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class CloudInitializerBase : public engine::Component, public ICloudInitializer {
    NIVALOR_COMPONENT(CloudInitializerBase, engine::Component)
public:
    // Real-time wait between the service's start and the SDK step.
    static constexpr double kStartDelayMs = 200.0;

    static void Describe(engine::TypeDescriber<CloudInitializerBase>& f) {
        f.inject("cloudAuthenticator", &CloudInitializerBase::cloudAuthenticator, engine::InjectMode::Optional);
        f.inject("vLogger", &CloudInitializerBase::vLogger, engine::InjectMode::Optional);
        f.inject("timeAdapter", &CloudInitializerBase::timeAdapter, engine::InjectMode::Optional);
    }

    engine::Event<>& OnInitializeCloudSuccessEvent() override { return onSuccess_; }
    engine::Event<>& OnInitializeCloudFailedEvent() override { return onFailed_; }
    bool UpdateCloudOnExit() const override { return updateCloudOnExit_; }
    void SetUpdateCloudOnExit(bool value) override { updateCloudOnExit_ = value; }

    void Awake() override;
    void Start() override;

    bool checkingDependencies = false;
    ICloudAuthenticator* cloudAuthenticator = nullptr;
    IVLogger* vLogger = nullptr;
    ITimeAdapter* timeAdapter = nullptr;  // injected like the design's; the start wait is real time

protected:
    // The SDK step: true when the backend can be used.
    virtual engine::Task<bool> InitializeSDK() = 0;

private:
    engine::Task<void> StartSequence();
    engine::Task<void> InitializeBase();

    engine::Event<> onSuccess_;
    engine::Event<> onFailed_;
    bool updateCloudOnExit_ = false;
    bool finished_ = false;  // one of the two events has been raised
};

}  // namespace liveops
