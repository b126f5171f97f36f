#pragma once
// The age gate. This first form completes at once and stores nothing; the real gate
// asks the player.
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class AgePopup : public engine::Component {
    NIVALOR_COMPONENT(AgePopup, engine::Component)
public:
    static inline engine::Ref<AgePopup> instance;
    static void Describe(engine::TypeDescriber<AgePopup>& f);
    void Awake() override;
    void OnDestroy() override;
    engine::Task<bool> Show();
};

}  // namespace game
