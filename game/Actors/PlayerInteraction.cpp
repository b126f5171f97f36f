/*
 * Turns the camera ray into HUD state, and keys into HUD actions. Each Update refreshes the
 * fishing rod flag, casts the ray in CheckInteraction, lets UpdateInteraction compare the result
 * with lastInteractionItem, and then reads the keys in PCInput. The order matters: the rod flag
 * picks the ray's layer mask, and hasInteraction from the ray decides what the HUD shows. With
 * canInteract off no ray is cast and the HUD target is cleared. The last hit position stays
 * available to item throws, where the zero vector means no hit.
 */
#include "Actors/PlayerInteraction.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include "Actors/PlayerController.h"
#include "Flow/GameUIManager.h"
#include "Flow/UIEventsManager.h"
#include "World/HoldToActTarget.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"

namespace game {

namespace {

GameUIManager* Hud() { return GameUIManager::instance.get(); }

// Tests the whole hierarchy, so a button under a hidden panel counts as hidden, and so does a
// missing one. PCInput uses this to let a key act only while its button is on screen.
bool Shown(const engine::Ref<engine::ui::Button>& button) {
    auto* b = button.get();
    return b && b->gameObject().activeInHierarchy();
}

// The HUD button's own path: the key goes through the UI event switch as a tap would.
void Press(const char* key) {
    if (auto* ui = UIEventsManager::instance.get()) ui->OnClickedUI(key, nullptr, "");
}

// Finds the hold-to-act side of an item by casting each component on its object, so the handler
// may be a different component from the item itself. The first match wins; null means the item has
// no ring to cancel or finish.
HoldToActTarget* RingTarget(InteractableItem* item) {
    if (!item) return nullptr;
    for (auto* c : item->gameObject().GetComponents<engine::Component>())
        if (auto* t = dynamic_cast<HoldToActTarget*>(c)) return t;
    return nullptr;
}

}  // namespace

void PlayerInteraction::Describe(engine::TypeDescriber<PlayerInteraction>& f) {
    f.instance(&PlayerInteraction::instance, engine::InstancePolicy::LatestWins);
    f.field("canInteract", &PlayerInteraction::canInteract);
    f.field("interactionDistance", &PlayerInteraction::interactionDistance);
    f.field("interactionCheckDistance", &PlayerInteraction::interactionCheckDistance);
    f.field("interactionLayers", &PlayerInteraction::interactionLayers);
    f.field("interactionLayersWithFishingRod", &PlayerInteraction::interactionLayersWithFishingRod);
    f.field("debugInteraction", &PlayerInteraction::debugInteraction);
    // Optional, so adsManager may stay null; UpdateInteraction checks it before use.
    f.inject("adsManager", &PlayerInteraction::adsManager, engine::InjectMode::Optional);
}

void PlayerInteraction::Awake() {
    if (auto* hud = Hud()) {
        // The callback holds a Ref and not a raw this, so a HUD that outlives this component finds
        // null and does nothing.
        engine::Ref<PlayerInteraction> self = this;
        hud->links.onActionLoaded = [self] {
            if (auto* s = self.get()) s->OnActionLoaded();
        };
    }
}

// The ray starts at the player's main camera. Without a player or camera the origin stays unset
// here, and CheckInteraction reports no hit.
void PlayerInteraction::Start() {
    if (auto* p = PlayerController::instance.get())
        if (auto* cam = p->mainCam.get()) interactionOrigin = &cam->transform();
    UpdateCursorByInputMode();
}

// The cursor is locked only for a player on desktop input. With no player, or with mobile input,
// it is free.
void PlayerInteraction::UpdateCursorByInputMode() {
    auto* p = PlayerController::instance.get();
    engine::Input::SetCursorLocked(p && !p->mobileInput);
}

void PlayerInteraction::Update() {
    auto* p = PlayerController::instance.get();
    auto* held = p && p->carryingItem ? p->currentItem.get() : nullptr;
    usingFishingRod = held && held->itemName == PuzleItemName::CANA_PESCAR_1;
    // When this is skipped hasInteraction keeps its old value, which is why UpdateInteraction
    // tests canInteract as well.
    if (canInteract) CheckInteraction();
    UpdateInteraction();
    if (debugInteraction) DebugInteraction();
    PCInput();
}

// Uses two ranges: the ray reaches interactionCheckDistance, but a target counts only when nearer
// than interactionDistance. With the defaults of 10 and 1.5, a wall hit at 4 sets lastHitPosition
// and no interaction, while an available item at 1.2 sets both. currentInteractionItem is not
// cleared on a miss, so hasInteraction must be read with it.
void PlayerInteraction::CheckInteraction() {
    lastInteractionHit.reset();
    auto* origin = interactionOrigin.get();
    if (!origin) {
        hasInteraction = false;
        lastHitPosition = {};
        return;
    }
    const auto hit = RayFirst(origin->position(), origin->forward(), interactionCheckDistance,
                              usingFishingRod ? interactionLayersWithFishingRod : interactionLayers);
    if (hit) {
        auto* object = hit->object.get();
        auto* target = object ? object->GetComponent<InteractableItem>() : nullptr;
        if (hit->distance < interactionDistance && target && target->interactionAvailable) {
            hasInteraction = true;
            currentInteractionItem = target;
        } else {
            hasInteraction = false;
        }
        lastHitPosition = hit->point;
    } else {
        hasInteraction = false;
        // Zero stands for "nothing hit"; ThrowFor reads it as a throw at the sky.
        lastHitPosition = {};
    }
    lastInteractionHit = hit;
}

// Brings the HUD in line with the ray. With no target it cancels a running ring and clears name
// and button; with a new target it fills them once. lastInteractionItem remembers whom the HUD was
// last set up for.
void PlayerInteraction::UpdateInteraction() {
    auto* hud = Hud();
    if (!hasInteraction || !canInteract) {
        if (hud && hud->loadingInteraction) {
            // The ring was started on the last item, so that item hears of the cancellation,
            // before the HUD stops the ring.
            if (auto* ring = RingTarget(lastInteractionItem.get())) ring->InteractActionCancelled();
            hud->StopLoadingAction();
        }
        if (hud) {
            hud->EmptyInteractableName();
            hud->DisableInteractButton();
        }
        TraceTarget(nullptr);
        return;
    }
    auto* target = currentInteractionItem.get();
    if (!target) return;
    // Same target and button still lit: nothing to do. The button test matters after a look away,
    // because lastInteractionItem still names that target; a hidden button lets the code below
    // light it again.
    if (target == lastInteractionItem.get() && hud && Shown(hud->interactButton)) return;
    // The view moved straight to another target: a running ring belongs to the previous
    // one, which hears of the cancellation before the ring stops.
    if (hud && hud->loadingInteraction) {
        if (auto* previous = lastInteractionItem.get(); previous && previous != target)
            if (auto* ring = RingTarget(previous)) ring->InteractActionCancelled();
        hud->StopLoadingAction();
    }
    lastInteractionItem = target;
    if (hud) {
        // The extra button needs a target that allows it and an ad manager with a video ready; it
        // is left alone if already shown.
        if (target->canCompleteWithRV && adsManager && adsManager->IsRVLoaded() && !Shown(hud->completeInteractButton))
            GameUIManager::SetButtonShown(hud->completeInteractButton.get(), true);
        hud->SetInteractableText(target->localizedName());
        hud->EnableInteractButton(target->localizedInteractionName());
    }
    // Runs when the target is picked up by the view, not on each frame it stays there.
    if (target->hasOtherInteraction) target->SecondaryInteract();
    if (hud) hud->SetInteractableSprite(target->iconSprite());
    TraceTarget(target);
}

// Emits only when the target's name changes, so it can be called every frame. The comparison is by
// name: moving between two objects of the same name adds no event, and neither does having no
// target before the first one.
void PlayerInteraction::TraceTarget(InteractableItem* target) {
    const std::string name = target ? std::string(target->gameObject().name()) : std::string();
    if (name == lastTraced_) return;
    lastTraced_ = name;
    nlohmann::ordered_json fields;
    if (target) {
        fields = {{"object", name}, {"label", target->localizedName()}, {"action", target->localizedInteractionName()}};
    } else {
        fields = {{"object", nullptr}, {"label", ""}, {"action", ""}};
    }
    engine::World::Current().Service<engine::Trace>().Emit("ray_target", std::move(fields));
}

void PlayerInteraction::OnActionLoaded() {
    if (auto* ring = RingTarget(currentInteractionItem.get())) ring->InteractionAfterLoading();
}

// Casts on every layer, so it also names an object that the interaction mask would ignore. The
// reach is interactionDistance, and the name is empty when nothing is hit.
void PlayerInteraction::DebugInteraction() {
    auto* origin = interactionOrigin.get();
    const auto hit = origin ? RayFirst(origin->position(), origin->forward(), interactionDistance, engine::LayerMask::Everything()) : std::nullopt;
    auto* object = hit ? hit->object.get() : nullptr;
    testInteractionLog = object ? std::string(object->name()) : std::string();
}

// Desktop keys stand in for HUD buttons, with one set for normal play and another while
// canInteract is off. Nothing but F1 is read with mobile input or without a HUD.
void PlayerInteraction::PCInput() {
    using engine::Input;
    auto* p = PlayerController::instance.get();
    auto* hud = Hud();
    if (p && hud && !p->mobileInput) {
        if (canInteract) {
            if (Input::GetKeyDown("E") && Shown(hud->hideButton)) Press("hide_clickbutton");
            if (Input::GetKeyDown("R")) {
                // R fires while the shoot button is shown; when it is hidden, the same key presses
                // the recharge button if that one is up.
                if (Shown(hud->shootButton)) p->Shoot();
                else if (Shown(hud->rechargeWeaponVideoButton)) Press("rechargeshoot_clickbutton");
            }
            if (Input::GetKeyDown("Q") && Shown(hud->crawlButton)) Press("crawl_clickbutton");
            if (Input::GetKeyDown("T")) {
                if (Shown(hud->rideButton)) Press("ride_clickbutton");
                else if (Shown(hud->leaveMotorbikeButton)) Press("leavemotorbike_clickbutton");
            }
            if (Input::GetKeyDown("Mouse1")) Press("drop_clickbutton");
            if (Input::GetKeyDown("Mouse0")) Press("interact_clickbutton");
        } else {
            // With interaction off, leaving the motorbike is on R and not on T.
            if (Input::GetKeyDown("R") && Shown(hud->leaveMotorbikeButton)) Press("leavemotorbike_clickbutton");
            if (p->driving) {
                // A held key steers every frame it is held; its release steers back once.
                static constexpr struct {
                    const char* key;
                    float x, y;
                } kSteer[] = {{"A", -1.f, 0.f}, {"D", 1.f, 0.f}, {"W", 0.f, 1.f}, {"S", 0.f, -1.f}};
                for (auto& s : kSteer) {
                    const bool held = Input::GetKey(s.key);
                    // The index is the entry's offset in kSteer, so kSteer and steerHeld_ must
                    // keep the same length.
                    bool& was = steerHeld_[&s - kSteer];
                    if (held) p->AddMotorbikeDirection(s.x, s.y);
                    else if (was) p->AddMotorbikeDirection(-s.x, -s.y);
                    was = held;
                }
            }
        }
    }
    // Outside the desktop block on purpose: the key must also work under mobile input, or it could
    // not switch back. The cursor lock follows the new mode at once.
    if (p && Input::GetKeyDown("F1")) {
        p->mobileInput = !p->mobileInput;
        UpdateCursorByInputMode();
    }
    // P (on release) is taken by the window loop, which saves the frame it draws.
}

// The stamp takes 19 characters and a terminator, which fits the 32 byte buffer. It uses no spaces
// or colons, so CaptureFileName keeps it whole.
std::string PlayerInteraction::LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
    return buf;
}

std::string PlayerInteraction::CaptureFileName(const std::string& localStamp) {
    std::string safe;
    for (char c : localStamp)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') safe += c;
    return "nivalor_" + safe + ".png";
}

// Names resolve to the second, so two captures within one second share a file name. A folder that
// yields no path and a failed screen capture both return nullopt.
std::optional<std::filesystem::path> PlayerInteraction::Capture() {
    auto file = engine::DataFolder::Current().File(CaptureFileName(LocalStamp()));
    if (!file) return std::nullopt;
    if (!engine::Screen::Capture(*file)) return std::nullopt;
    engine::Log::Debug("Foto guardada en " + file->string());
    return file;
}

std::optional<InteractionHit> PlayerInteraction::RayFirst(engine::Vec3 from, engine::Vec3 direction, float length,
                                                        const engine::LayerMask& mask) {
    const float m = direction.magnitude();
    engine::RayQuery query;
    query.origin = from;
    // A unit direction keeps the hit distance in the same units as length.
    query.direction = m < 1e-5f ? engine::Vec3{} : direction * (1.f / m);
    query.maxDistance = length;
    query.layerMask = mask;
    const auto hit = engine::Physics::Raycast(query);
    if (!hit) return std::nullopt;
    return InteractionHit{&hit->gameObject(), hit->point, hit->normal, hit->distance};
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PlayerInteraction)
