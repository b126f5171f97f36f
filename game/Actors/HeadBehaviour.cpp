/*
 * Turns collisions of the head into hits on the antagonist: the striking object's tag is checked
 * against a fixed list and then handed to the linked rod.
 */
#include "Actors/HeadBehaviour.h"

#include <array>
#include <string_view>

#include "Actors/RodBehaviour.h"
#include "Flow/GameManager.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {
// Tags are compared exactly, so these spellings must stay the same as the objects' tags.
constexpr std::array<std::string_view, 5> kHittingTags{"PuzleItem", "BolaTenis", "Piedra", "Balon", "ElectricShoot"};
}

void HeadBehaviour::Describe(engine::TypeDescriber<HeadBehaviour>& f) { f.field("rod", &HeadBehaviour::rod); }

void HeadBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    auto* r = rod.get();
    if (!r || !collision.collider) return;
    const std::string& tag = collision.tag();
    bool hits = false;
    for (auto t : kHittingTags) hits = hits || tag == t;
    if (!hits) return;
    // After the secret ending the antagonist is a friend: nothing hurts it.
    if (auto* gm = GameManager::instance.get(); gm && gm->secretFinalCompleted) return;
    // Without a GameManager the hit still counts.
    r->OnGetHit(tag);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::HeadBehaviour)
