#pragma once
// The game's own start-up check of the cloud SDK: when its dependencies are available
// it creates the SDK's default app object and has crash reports treat uncaught
// exceptions as fatal. Nothing waits for it.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class FirebaseInitializer : public engine::Component {
    NIVALOR_COMPONENT(FirebaseInitializer, engine::Component)
public:
    static void Describe(engine::TypeDescriber<FirebaseInitializer>&) {}
    void Start() override;
};

}  // namespace game
