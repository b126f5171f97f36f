#pragma once
// Turns crash reporting on when the cloud start-up succeeds: collection on, uncaught
// exceptions reported as fatal. Listens from its creation to its destruction.
#include "v-liveops-modules/Code/Data/Cloud/Initializer/ICloudInitializer.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class FBCrashService : public engine::Component {
    NIVALOR_COMPONENT(FBCrashService, engine::Component)
public:
    static void Describe(engine::TypeDescriber<FBCrashService>& f) {
        f.inject("cloudService", &FBCrashService::cloudService, engine::InjectMode::Optional);
    }
    ICloudInitializer* cloudService = nullptr;

    void Awake() override;

private:
    void OnCloudInitialized();
    engine::Subscription subscription_;
};

}  // namespace liveops
