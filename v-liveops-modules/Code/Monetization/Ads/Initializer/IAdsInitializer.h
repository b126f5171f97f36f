#pragma once
// Starts the mediation SDK once and tells whether it has answered.
#include "engine/event/Event.h"

namespace liveops {

class IAdsInitializer {
public:
    virtual ~IAdsInitializer() = default;

    // The SDK has reported the end of its initialisation (success or failure).
    virtual bool Initialized() const = 0;
    // Raised once when the SDK reports a successful / failed initialisation.
    virtual engine::Event<>& OnInitializeSuccessEvent() = 0;
    virtual engine::Event<>& OnInitializeFailedEvent() = 0;
    // Starts the initialisation unless it has already ended.
    virtual void InitializeAds() = 0;
    // The SDK-specific start (configuration, privacy flags, initialisation call).
    virtual void InitializeCustom() = 0;
    // Called when the SDK reports the end of its initialisation.
    virtual void OnInitializeAds(bool success) = 0;
};

}  // namespace liveops
