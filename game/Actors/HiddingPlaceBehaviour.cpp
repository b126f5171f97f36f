#include "Actors/HiddingPlaceBehaviour.h"

#include "engine/core/GameObject.h"

namespace game {

void HiddingPlaceBehaviour::Describe(engine::TypeDescriber<HiddingPlaceBehaviour>& f) {
    f.field("enemiePositionToDiscover", &HiddingPlaceBehaviour::enemiePositionToDiscover);
}

engine::Vec3 HiddingPlaceBehaviour::DiscoverPosition() const {
    if (auto* p = enemiePositionToDiscover.get()) return p->transform().position();
    return transform().position();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HiddingPlaceBehaviour)
