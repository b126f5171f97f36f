#pragma once
// Base of the components that react to connectivity changes: from its start until it
// is destroyed it forwards every status change of the injected checker to
// DoOnConnectionStatusChanged. Without a checker it does nothing.
#include "v-liveops-modules/Code/Utils/Connectivity/IConnectivityChecker.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class OnCheckConnection : public engine::Component {
    NIVALOR_COMPONENT(OnCheckConnection, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnCheckConnection>& f) {
        f.inject("connectivityChecker", &OnCheckConnection::connectivityChecker, engine::InjectMode::Optional);
    }

    void Start() override;
    void OnDestroy() override;

protected:
    virtual void DoOnConnectionStatusChanged(bool status) = 0;

    IConnectivityChecker* connectivityChecker = nullptr;

private:
    engine::Subscription subscription_;
};

}  // namespace liveops
