#pragma once
// Base of the hooks that act when the cloud start-up succeeds. Subscribes when
// created, unsubscribes when destroyed; a hook created after the event never acts.
#include "v-liveops-modules/Code/Data/Cloud/Initializer/ICloudInitializer.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class OnCloudInitialized : public engine::Component {
    NIVALOR_COMPONENT(OnCloudInitialized, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnCloudInitialized>& f) {
        f.inject("cloudInitializer", &OnCloudInitialized::cloudInitializer, engine::InjectMode::Optional);
    }
    void Awake() override;

    ICloudInitializer* cloudInitializer = nullptr;

protected:
    virtual void CloudInitialized() = 0;

private:
    engine::Subscription subscription_;
};

}  // namespace liveops
