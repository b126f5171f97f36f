/*
 * Ties a subscription to the component's life: Start subscribes to the checker and OnDestroy drops
 * the subscription.
 */
#include "v-liveops-modules/Code/Utils/Connectivity/OnCheckConnection.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(OnCheckConnection)

void OnCheckConnection::Start() {
    if (!connectivityChecker) return;
    // The callback captures this, so the subscription must not outlive the component.
    subscription_ = connectivityChecker->OnConnectionStatusChanged().Subscribe(
        [this](bool status) { DoOnConnectionStatusChanged(status); });
}

void OnCheckConnection::OnDestroy() { subscription_.Reset(); }

}  // namespace liveops
