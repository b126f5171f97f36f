#pragma once
// The player's death ragdoll: at a death the view rides the ragdoll's eyes as it falls,
// and 2 s later the level controller decides what the death costs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayerRagDoll : public engine::Component {
    NIVALOR_COMPONENT(PlayerRagDoll, engine::Component)
public:
    enum class DeathType { GENERAL = 0 };
    static constexpr float kAfterDieSeconds = 2.f;
    static constexpr float kFallSeconds = 0.6f;

    engine::Ref<engine::GameObject> eyes;     // where the camera sits while dead
    engine::Ref<engine::GameObject> ragdoll;  // the body, hidden while alive
    std::vector<engine::Ref<engine::GameObject>> legs;
    bool inUse = false;
    engine::Vec3 startPosition;

    static void Describe(engine::TypeDescriber<PlayerRagDoll>& f);
    void Awake() override;
    // A death while one is already playing is ignored: the first one decides.
    void OnDie(DeathType type);
    void AfterDie();
    void RestoreRagDoll();
    void GetInfo();
};

}  // namespace game
