#pragma once
// Starts the mediation SDK 1000 ms (real time) after the service starts: configuration
// without the SDK's own privacy dialog, consent given, not under the age of consent, no
// do-not-sell, then the initialisation. The service counts as initialised once the SDK
// has answered, also when it answered with a failure; there is no second attempt.
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/AdsInitializerBase.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace liveops {

class Yodo1MASInitializer : public AdsInitializerBase {
    NIVALOR_COMPONENT(Yodo1MASInitializer, AdsInitializerBase)
public:
    static constexpr double kInitializeDelayMs = 1000;

    void Start() override;
    void OnDestroy() override;
    void InitializeCustom() override;

protected:
    bool isInitialized() const override { return isInitialized_; }
    void setIsInitialized(bool value) override { isInitialized_ = value; }

private:
    engine::Task<void> InitializeAfterDelay();
    void OnSdkInitialized(bool success);

    bool isInitialized_ = false;
    engine::CancellationTokenSource lifetime_;
    engine::Task<void> delayed_;
    engine::Subscription sdkInitialized_;
};

}  // namespace liveops
