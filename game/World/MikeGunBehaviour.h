#pragma once
// The rifle. It takes the refill and the new-run reset.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class MikeGunBehaviour : public engine::Component {
    NIVALOR_COMPONENT(MikeGunBehaviour, engine::Component)
public:
    int rechargesWithVideo = 0;  // refills granted by rewarded adverts, for the HUD and tests
    void Reset() { rechargesWithVideo = 0; }
    void OnRechargeWithVideo() { ++rechargesWithVideo; }
    void Shoot() {}
    static void Describe(engine::TypeDescriber<MikeGunBehaviour>& f);
};

}  // namespace game
