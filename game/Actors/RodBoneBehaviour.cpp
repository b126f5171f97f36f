/*
 * Turns collisions of a ragdoll bone into reactions of the antagonist that `rod` refers to: a fast
 * ridden motorbike only plays a pain sound at his eyes, while an electric shot goes on to his own
 * hit handling.
 */
#include "Actors/RodBoneBehaviour.h"

#include "Actors/PlayerController.h"
#include "Actors/RodBehaviour.h"
#include "World/MotorbikeController.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

// The speed of the motorbike the player rides (its body's), 0 when he rides none.
float RiddenMotorbikeSpeed() {
    // A missing player, bike or body yields 0, so the caller's speed test simply fails and needs
    // no null checks.
    auto* p = PlayerController::instance.get();
    if (!p || !p->driving) return 0.f;
    auto* bike = p->currentMotorbike.get();
    if (!bike) return 0.f;
    auto* body = bike->GetComponent<engine::Rigidbody>();
    return body ? body->velocity().magnitude() : 0.f;
}

}  // namespace

void RodBoneBehaviour::Describe(engine::TypeDescriber<RodBoneBehaviour>& f) { f.field("rod", &RodBoneBehaviour::rod); }

void RodBoneBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    auto* r = rod.get();
    if (!r || !collision.collider) return;
    const std::string& tag = collision.tag();
    if (tag == "Motorbike") {
        // The comparison is strict: 6.0 stays silent, 6.1 plays the sound, and a bike nobody rides
        // counts as 0.
        if (RiddenMotorbikeSpeed() > kHurtingMotorbikeSpeed)
            engine::World::Current().Service<engine::AudioService>().PlaySoundAt("rod_pain", r->EyesPosition());
    } else if (tag == "ElectricShoot") {
        r->OnGetHit("ElectricShoot");
    }
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodBoneBehaviour)
