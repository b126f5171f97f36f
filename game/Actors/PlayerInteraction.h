#pragma once
// The interaction ray: every frame one ray from the camera along the view decides what the
// player looks at. An available interactable within reach lights the HUD's interact button
// with its names and icon; the last hit is kept for throws and weapons; a hold-to-act ring
// is cancelled on its prop when the player looks away. A desktop key map and the
// screenshot key sit here too.
#include <filesystem>
#include <optional>
#include <string>

#include "World/InteractableItem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/physics/LayerMask.h"

namespace liveops {
class IAdsManager;
}
namespace engine {
class GameObject;
}

namespace game {

// What the ray hit last (collider object, point, normal, distance).
struct InteractionHit {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 point, normal;
    float distance = 0.f;
};

class PlayerInteraction : public engine::Component {
    NIVALOR_COMPONENT(PlayerInteraction, engine::Component)
public:
    static inline engine::Ref<PlayerInteraction> instance;

    bool canInteract = true;
    float interactionDistance = 1.5f;
    float interactionCheckDistance = 10.f;
    engine::LayerMask interactionLayers;
    engine::LayerMask interactionLayersWithFishingRod;
    engine::TransformRef interactionOrigin;
    bool debugInteraction = false;
    std::string testInteractionLog;
    engine::Vec3 lastHitPosition;
    bool hasInteraction = false;
    engine::Ref<InteractableItem> currentInteractionItem;
    engine::Ref<InteractableItem> lastInteractionItem;
    std::optional<InteractionHit> lastInteractionHit;
    liveops::IAdsManager* adsManager = nullptr;  // injected, optional

    static void Describe(engine::TypeDescriber<PlayerInteraction>& f);
    void Awake() override;
    void Start() override;
    void Update() override;

    void UpdateCursorByInputMode();
    void CheckInteraction();
    void UpdateInteraction();
    void DebugInteraction();
    void OnActionLoaded();
    void PCInput();
    // Saves a screenshot in the data folder; returns the file, or nullopt when none was
    // written.
    std::optional<std::filesystem::path> Capture();
    // "nivalor_" + the local date and time as yyyy-MM-dd_HH-mm-ss + ".png", with every
    // character outside [A-Za-z0-9_-] dropped from the stamp.
    static std::string CaptureFileName(const std::string& localStamp);
    static std::string LocalStamp();

private:
    bool usingFishingRod = false;
    bool steerHeld_[4] = {};
    // The first hit along `direction` (normalised here; a ray shorter than 1e-5 is zero)
    // within `length` on `mask`, trigger volumes by the physics default.
    static std::optional<InteractionHit> RayFirst(engine::Vec3 from, engine::Vec3 direction, float length,
                                                  const engine::LayerMask& mask);
    std::string lastTraced_;
    void TraceTarget(InteractableItem* target);
};

}  // namespace game
