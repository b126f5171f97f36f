#pragma once
// A connectivity service that trusts the operating system's reachability flag only:
// it raises the status one second (real time) after creation, then re-reads the flag
// every checkInterval seconds of real time and raises it again when it changes.
#include "v-liveops-modules/Code/Utils/Connectivity/IConnectivityChecker.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace liveops {

class ConnectivityChecker : public engine::Component, public IConnectivityChecker {
    NIVALOR_COMPONENT(ConnectivityChecker, engine::Component)
public:
    engine::Event<bool> onConnectionStatusChanged;
    float checkInterval = 60.f;  // seconds
    bool currentConnectionStatus = false;

    static void Describe(engine::TypeDescriber<ConnectivityChecker>& f) {
        f.field("checkInterval", &ConnectivityChecker::checkInterval);
    }

    engine::Event<bool>& OnConnectionStatusChanged() override { return onConnectionStatusChanged; }
    bool IsConnectionAvailable() override { return currentConnectionStatus; }
    bool IsConnectionAvailableInstant() override;

    void Awake() override;

private:
    engine::Routine CheckConnection();
};

}  // namespace liveops
