/*
 * Brings up the mediation SDK and keeps trying until it succeeds. Start waits, then
 * InitializeCustom configures the SDK and launches it; the answer arrives in OnSdkInitialized,
 * which reports it to the base class and, on failure, schedules RetryAfter, which leads back to
 * InitializeCustom. The cancellation source covers both delays, so destruction ends the cycle.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASInitializer.h"

#include <algorithm>

#include "engine/async/Delay.h"
#include "engine/core/Log.h"
#include "sdk/ads/TestAdNetwork.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(Yodo1MASInitializer)

void Yodo1MASInitializer::Start() { delayed_ = InitializeAfterDelay(); }

void Yodo1MASInitializer::OnDestroy() {
    // Makes a pending start or retry delay return false, so its coroutine leaves without touching
    // the SDK.
    lifetime_.Cancel();
    sdkInitialized_.Reset();
}

engine::Task<void> Yodo1MASInitializer::InitializeAfterDelay() {
    co_await engine::BindOwner(*this);
    engine::Task<bool> delay = engine::Delay(kInitializeDelayMs, lifetime_.Token());
    const bool waited = co_await delay;
    if (!waited) co_return;
    // InitializeCustom is public and may have run and been answered during the delay. RetryAfter
    // has no such test, because the flag is already true after a failed attempt.
    if (!isInitialized()) InitializeCustom();
}

void Yodo1MASInitializer::InitializeCustom() {
    sdk::ads::TestAdNetwork& sdk = sdk::ads::TestAdNetwork::Current();
    engine::Ref<Yodo1MASInitializer> self(this);
    // Subscribed before InitializeSdk so that an immediate answer is not missed. Each retry passes
    // here again and replaces the handle.
    sdkInitialized_ = sdk.OnSdkInitialized.Subscribe([self](bool success, const sdk::ads::AdError& error) {
        if (auto* initializer = self.get()) initializer->OnSdkInitialized(success, error.code, error.message);
    });
    // Configuration and privacy settings must be in place before InitializeSdk, which is why that
    // call comes last.
    sdk::ads::SdkConfiguration configuration;
    configuration.enableUserPrivacyDialog = false;
    sdk.SetSdkConfiguration(configuration);
    sdk.SetConsent(true);
    sdk.SetAgeRestrictedUser(false);
    sdk.SetDoNotSell(false);
    sdk.InitializeSdk();
}

void Yodo1MASInitializer::OnSdkInitialized(bool success, int32_t errorCode, const std::string& errorMessage) {
    // Set for either answer; whether the start succeeded is told only by the value given to
    // OnInitializeAds.
    setIsInitialized(true);
    if (success) {
        nextRetryDelayMs_ = kRetryFirstDelayMs;
        engine::Log::Debug("[ADS] MAS initialized successfully");
    } else {
        const double delayMs = nextRetryDelayMs_;
        // The delay for this attempt was read above, so doubling affects only the next one.
        // Successive failures wait 2, 4, 8, 16 and 32 s, then 60 s from there on, since 64 s is
        // cut to the maximum.
        nextRetryDelayMs_ = std::min(nextRetryDelayMs_ * 2, kRetryMaxDelayMs);
        engine::Log::Warning("[ADS] MAS initialization failed (code " + std::to_string(errorCode) + ": " + errorMessage +
                             "); next attempt in " + std::to_string(static_cast<int>(delayMs / 1000)) + " s");
        delayed_ = RetryAfter(delayMs);
    }
    OnInitializeAds(success);
}

engine::Task<void> Yodo1MASInitializer::RetryAfter(double delayMs) {
    co_await engine::BindOwner(*this);
    engine::Task<bool> delay = engine::Delay(delayMs, lifetime_.Token());
    const bool waited = co_await delay;
    if (!waited) co_return;
    InitializeCustom();
}

}  // namespace liveops
