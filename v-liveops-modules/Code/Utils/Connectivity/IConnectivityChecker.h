#pragma once
// Whether the device can reach the internet, with an event for status changes.
#include "engine/event/Event.h"

namespace liveops {

class IConnectivityChecker {
public:
    virtual ~IConnectivityChecker() = default;

    // Raised with the new status (true = online); subscribe and keep the Subscription.
    virtual engine::Event<bool>& OnConnectionStatusChanged() = 0;
    // The latest known status, without waiting.
    virtual bool IsConnectionAvailable() = 0;
    // The latest known status at once; asks for a fresh measurement, whose outcome is
    // raised through the event when it changes the status. Never blocks.
    virtual bool IsConnectionAvailableInstant() = 0;
};

}  // namespace liveops
