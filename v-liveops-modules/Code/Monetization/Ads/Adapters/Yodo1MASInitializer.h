#pragma once
// Starts the mediation SDK 1000 ms (real time) after the service starts: configuration
// without the SDK's own privacy dialog, consent given, not under the age of consent, no
// do-not-sell, then the initialisation. The service counts as initialised once the SDK
// has answered, also when it answered with a failure (the gates then refuse). A failed
// initialisation is logged with its error and tried again after a back-off that starts
// at kRetryFirstDelayMs and doubles up to kRetryMaxDelayMs (real time), until it succeeds.
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/AdsInitializerBase.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <string>

namespace liveops {

class Yodo1MASInitializer : public AdsInitializerBase {
    NIVALOR_COMPONENT(Yodo1MASInitializer, AdsInitializerBase)
public:
    static constexpr double kInitializeDelayMs = 1000;
    static constexpr double kRetryFirstDelayMs = 2000;
    static constexpr double kRetryMaxDelayMs = 60000;

    void Start() override;
    void OnDestroy() override;
    void InitializeCustom() override;

protected:
    bool isInitialized() const override { return isInitialized_; }
    void setIsInitialized(bool value) override { isInitialized_ = value; }

private:
    engine::Task<void> InitializeAfterDelay();
    engine::Task<void> RetryAfter(double delayMs);
    void OnSdkInitialized(bool success, int32_t errorCode, const std::string& errorMessage);

    bool isInitialized_ = false;
    double nextRetryDelayMs_ = kRetryFirstDelayMs;
    engine::CancellationTokenSource lifetime_;
    engine::Task<void> delayed_;
    engine::Subscription sdkInitialized_;
};

}  // namespace liveops
