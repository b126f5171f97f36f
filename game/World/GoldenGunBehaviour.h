#pragma once
// The golden gun. It takes the refill and the new-run reset.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class GoldenGunBehaviour : public engine::Component {
    NIVALOR_COMPONENT(GoldenGunBehaviour, engine::Component)
public:
    int rechargesWithVideo = 0;  // refills granted by rewarded adverts, for the HUD and tests
    void Reset() { rechargesWithVideo = 0; }
    void OnRechargeWithVideo() { ++rechargesWithVideo; }
    void StartShoot() {}
    static void Describe(engine::TypeDescriber<GoldenGunBehaviour>& f);
};

}  // namespace game
