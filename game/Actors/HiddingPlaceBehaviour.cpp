#include "Actors/HiddingPlaceBehaviour.h"

namespace game {

void HiddingPlaceBehaviour::Describe(engine::TypeDescriber<HiddingPlaceBehaviour>& f) {
    (void)f;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HiddingPlaceBehaviour)
