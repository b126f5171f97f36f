// The hand half of PlayerController: one carriable item at the hand point. Taking glides
// the item into the hand in 0.25 s (the mini motorbike is parented at once); an item
// carried across a scene change comes back straight into the hand; dropping throws it
// toward what the player looks at.
#include <cmath>

#include "Actors/PlayerController.h"
#include "Actors/PlayerInteraction.h"
#include "Actors/SimpleSmoothMouseLook.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/GameplayReport.h"
#include "Flow/MessagesManager.h"
#include "Flow/TutorialController.h"
#include "World/GoldenGunBehaviour.h"
#include "World/InteractableItemsManager.h"
#include "World/Layers.h"
#include "World/MikeGunBehaviour.h"
#include "World/PuzleItemBehaviour.h"
#include "World/TirachinasBehaviour.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace game {

namespace {

// Shortest aim vector ThrowFor still normalises; anything shorter gives a zero direction, so 1 /
// length cannot blow up.
constexpr float kMinDirection = 1e-5f;
// How far ahead of the view the aim point lies when the ray hit nothing. It shapes only the
// direction of such a throw, because its force is the fixed value below.
constexpr float kSkyThrowDistance = 10.f;
constexpr float kSkyThrowForce = 8.f;

GameUIManager* Hud() { return GameUIManager::instance.get(); }

}  // namespace

// The state is derived on each call, not stored. An item counts as in the hand only when
// carryingItem is set and currentItem still resolves; the running glide routine then separates
// GLIDING from HELD. The travelling name is read last, so an item in the hand wins over it.
HandState PlayerController::handState() const {
    if (carryingItem && currentItem) return IsRoutineRunning("ItemToHandRoutine") ? HandState::GLIDING : HandState::HELD;
    if (travellingWithItemName != PuzleItemName::NONE) return HandState::TRAVELLING;
    return HandState::EMPTY;
}

void PlayerController::TraceHand() {
    const auto* item = currentItem.get();
    const HandState state = handState();
    nlohmann::ordered_json fields = {{"state", std::string(engine::EnumName(state))}};
    if (state == HandState::TRAVELLING) fields["item"] = std::string(engine::EnumName(travellingWithItemName));
    else if (state != HandState::EMPTY && item) fields["item"] = std::string(engine::EnumName(item->itemName));
    else fields["item"] = nullptr;
    engine::World::Current().Service<engine::Trace>().Emit("hand", std::move(fields));
}

void PlayerController::SetLayer(int layer, engine::Transform& root) { InteractableItemsManager::SetLayer(layer, root); }

// The new item overwrites currentItem without a drop, so the hand must be empty before this call.
// Both hand fields are set before the glide starts, because ItemToHandRoutine finds its item
// through currentItem.
void PlayerController::TakeItem(PuzleItemBehaviour& item) {
    carryingItem = true;
    currentItem = &item;
    // Kinematic before the glide: the routine writes the pose itself each frame, and a simulated
    // body would fall away from it.
    if (item.HasRigidBody()) item.SetKinematic(true);
    SetLayer(LayerNamed("CarryingItem"), item.transform());
    IgnoreCapsule(item, true);
    if (item.itemName == PuzleItemName::MINIMOTO) {
        if (auto* hand = carryingItemPosition.get()) item.transform().SetParent(hand, true);
        // The HUD hears of the take here because this branch skips OnItemArriveToHand, which tells
        // it for gliding items.
        if (auto* hud = Hud()) hud->OnTakeItem();
    } else {
        StartRoutine("ItemToHandRoutine", ItemToHandRoutine());
    }
    engine::World::Current().Service<engine::AudioService>().PlaySound("grab_item");
    GameplayReport::OnTakePuzleItem(item);
    TraceHand();
}

// Blends from the pose the item had at the start to a hand pose worked out again each frame, so a
// moving hand is followed. Time is added after each step, so t stays below 1 and
// OnItemArriveToHand sets the exact final pose. With a 0.25 s glide and 0.1 s frames, t runs 0,
// 0.4, 0.8; the next check sees 0.3 s and leaves the loop.
engine::Routine PlayerController::ItemToHandRoutine() {
    float elapsed = 0.f;
    auto* first = currentItem.get();
    if (!first) co_return;
    const engine::Vec3 startPosition = first->transform().position();
    const engine::Quat startRotation = first->transform().rotation();
    while (elapsed / kGlideSeconds < 1.f) {
        // Looked up again after every wait, since the item can be dropped between frames; the
        // glide then ends without an arrival.
        auto* item = currentItem.get();
        auto* hand = carryingItemPosition.get();
        if (!item) co_return;
        const float t = engine::Clamp01(elapsed / kGlideSeconds);
        // The offset is in the hand's own space, so it is scaled and rotated with the hand before
        // its position is added. This leads to the same place the item takes later as the hand's
        // child. With no hand the target is the start, and the item stays put.
        const engine::Vec3 target =
            hand ? hand->position() + hand->rotation() * (item->carryingPositionOffset * hand->localScale)
                 : startPosition;
        const engine::Quat targetRotation =
            hand ? hand->rotation() * engine::Quat::Euler(item->carryingRotationOffset) : startRotation;
        item->transform().setPosition(startPosition + (target - startPosition) * t);
        item->transform().setRotation(engine::Quat::Slerp(startRotation, targetRotation, t));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Keep this as the last statement: the call stops this very routine by name.
    OnItemArriveToHand();
}

// Also reached straight from SetPuzleItemNameInHand, with no glide before it. The routine is
// stopped first because handState reports GLIDING while it runs, and the trace at the end should
// say HELD.
void PlayerController::OnItemArriveToHand() {
    StopRoutine("ItemToHandRoutine");
    auto* item = currentItem.get();
    if (!item) return;
    // Parent first: the local position and angles set next are measured from the hand.
    if (auto* hand = carryingItemPosition.get()) item->transform().SetParent(hand, false);
    item->transform().localPosition = item->carryingPositionOffset;
    item->transform().setLocalEulerAngles(item->carryingRotationOffset);
    if (item->itemName != PuzleItemName::INGREDIENTE_SECRETO)
        if (auto* hud = Hud()) hud->OnTakeItem();
    TraceHand();
}

// Puts a catalogue item in the hand by name, without a glide. The drop comes before the lookup, so
// an unknown name with dropItem set logs an error and leaves the hand empty. With dropItem false a
// previous item is not thrown; only the reference to it is replaced.
void PlayerController::SetPuzleItemNameInHand(PuzleItemName itemName, bool dropItem) {
    if (carryingItem && currentItem && dropItem) DropItem();
    auto* catalogue = InteractableItemsManager::instance.get();
    auto* item = catalogue ? catalogue->GetPuzleItem(itemName) : nullptr;
    if (!item) {
        engine::Log::Error("SetPuzleItemNameInHand: no catalogue item " + std::string(engine::EnumName(itemName)));
        return;
    }
    carryingItem = true;
    currentItem = item;
    item->gameObject().SetActive(true);
    item->SetKinematic(true);
    SetLayer(LayerNamed("CarryingItem"), item->transform());
    IgnoreCapsule(*item, true);
    // The item has arrived with the player, so its record stops travelling. The location stored is
    // the item's pose before OnItemArriveToHand moves it, under the current scene.
    if (auto* record = item->data()) {
        record->travellingWithPlayer = false;
        record->tempLocation = PuzleItemTempLocation(GameManager::CurrentScene(), item->transform().position(),
                                                     item->transform().rotation().eulerAngles());
    }
    OnItemArriveToHand();
}

// A hit of exactly zero means the ray met nothing, as CheckInteraction writes it; the throw then
// aims at lookAhead with the fixed force. Otherwise the force comes from the distance curve. An
// item at (0,1,0) with a hit at (0,1,4) gets direction (0,0,1) and the curve's value at 4.
PlayerController::Throw PlayerController::ThrowFor(engine::Vec3 itemPosition, engine::Vec3 hit,
                                                   engine::Vec3 lookAhead) const {
    const bool sky = hit == engine::Vec3{};
    const engine::Vec3 towards = (sky ? lookAhead : hit) - itemPosition;
    const float length = towards.magnitude();
    Throw out;
    out.direction = length < kMinDirection ? engine::Vec3{} : towards * (1.f / length);
    out.force = sky ? kSkyThrowForce : forceByDistance.Evaluate(engine::Vec3::Distance(itemPosition, hit));
    return out;
}

// Does nothing with an empty hand. The item is unparented, given its world layer and thrown while
// currentItem still names it; the hand fields are cleared only after OnDropItem and the report,
// and before the trace, which must no longer show the item.
void PlayerController::DropItem() {
    auto* item = currentItem.get();
    if (!carryingItem || !item) return;
    item->transform().SetParent(nullptr, true);
    // Items with another interaction go back to the motorbike layer and collide with the player's
    // capsule again; for the rest only the layer changes here.
    if (item->hasOtherInteraction) {
        SetLayer(LayerNamed("Motorbike"), item->transform());
        IgnoreCapsule(*item, false);
    } else {
        SetLayer(LayerNamed("PuzleItem"), item->transform());
    }
    if (item->HasRigidBody()) {
        // Must precede the impulse, which has no effect on a kinematic body.
        item->SetKinematic(false);
        auto* ray = PlayerInteraction::instance.get();
        const engine::Vec3 hit = ray ? ray->lastHitPosition : engine::Vec3{};
        auto* look = SimpleSmoothMouseLook::instance.get();
        // Without a mouse look the player's own transform gives the view.
        const engine::Transform& view = look ? look->transform() : transform();
        const Throw t = ThrowFor(item->transform().position(), hit, view.position() + view.forward() * kSkyThrowDistance);
        // A zero direction (the item is at the aim point) throws nothing.
        if (t.direction.magnitude() > 0.f) item->AddImpulse(t.direction * (t.force * item->forceMultiplier));
    }
    item->OnDropItem();
    GameplayReport::OnDropPuzleItem(*item);
    carryingItem = false;
    currentItem = nullptr;
    StopRoutine("ItemToHandRoutine");
    TraceHand();
}

// An empty hand counts as releasable. A refusal explains itself on screen: during the tutorial's
// rifle step the message stays until hidden, in other cases it is timed.
bool PlayerController::CanReleaseCurrentItem() {
    auto* item = currentItem.get();
    if (!carryingItem || !item || item->CanRelease()) return true;
    auto* messages = MessagesManager::instance.get();
    auto* tutorial = TutorialController::instance.get();
    if (item->itemName == PuzleItemName::ELECTRORIFLE && tutorial && tutorial->IsCurrentStep(TutorialStepName::USE_RIFLE)) {
        if (messages) messages->ShowLocalizedMessage("message_trydrop_mikeweapon", MessagesManager::kUntilHidden);
    } else if (messages) {
        messages->ShowLocalizedMessage("message_cant_drop_item", 10.f);
    }
    return false;
}

// The catalogue hears of the use before the item acts on it. Without a record, or with
// disableOnUse off, the item stays in the hand. Otherwise it is let go much as in DropItem, but
// with no impulse and no OnDropItem call.
void PlayerController::OnUseCurrentItem() {
    auto* item = currentItem.get();
    if (!item) return;
    if (auto* catalogue = InteractableItemsManager::instance.get()) catalogue->OnUseItem(*item);
    item->OnUse();
    auto* record = item->data();
    if (!record || !record->disableOnUse) return;
    SetLayer(LayerNamed(item->hasOtherInteraction ? "Motorbike" : "Interactable"), item->transform());
    item->transform().SetParent(nullptr, true);
    item->SetKinematic(false);
    carryingItem = false;
    currentItem = nullptr;
    StopRoutine("ItemToHandRoutine");
    if (auto* hud = Hud()) hud->OnDisableItemAfterUse();
    TraceHand();
}

// Tries the three weapon components in turn. The hand is checked again before each one, since a
// shot that empties it must not go on to the next weapon.
void PlayerController::Shoot() {
    if (!carryingItem) return;
    if (auto* item = currentItem.get())
        if (auto* slingshot = item->GetComponent<TirachinasBehaviour>()) slingshot->Shoot();
    if (!carryingItem) return;
    if (auto* item = currentItem.get())
        if (auto* rifle = item->GetComponent<MikeGunBehaviour>()) rifle->Shoot();
    if (!carryingItem) return;
    if (auto* item = currentItem.get())
        if (auto* golden = item->GetComponent<GoldenGunBehaviour>()) golden->StartShoot();
}

}  // namespace game
