#pragma once
// Initialises the save-file cipher's key when it is created.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class InitializeCryptoSaveLoadOnAwake : public engine::Component {
    NIVALOR_COMPONENT(InitializeCryptoSaveLoadOnAwake, engine::Component)
public:
    static void Describe(engine::TypeDescriber<InitializeCryptoSaveLoadOnAwake>&) {}
    void Awake() override;
};

}  // namespace liveops
