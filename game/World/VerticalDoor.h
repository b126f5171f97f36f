#pragma once
// A door that rises and falls between two local positions (shop shutters, gates). A
// locked one shakes when tried. Movements always make noise.
#include "World/ContainerBehaviour.h"
#include "engine/core/Math.h"

namespace game {

class VerticalDoor : public ContainerBehaviour {
    NIVALOR_COMPONENT(VerticalDoor, ContainerBehaviour)
public:
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.f;

    engine::Vec3 positionOpened, positionClosed;  // local positions
    std::string navMeshCut;                       // always the object's own
    engine::Ref<engine::GameObject> objectToDisableDuringAnimation;
    bool needToDisableDuringAnimation = false;
    float timeToDisable = 0.f;
    float timeToEnable = 0.f;
    engine::Vec3 shakeVector;

    static void Describe(engine::TypeDescriber<VerticalDoor>& f);
    void Initialize() override;
    void Interact() override;
    void SetStartConfiguration() override;
    void OnStartOpen(bool rod) override;
    void OnAnimateOpen() override;
    void OnStartClose(bool rod) override;
    void OnAnimateClose() override;
};

// The motorbike shop's shutter: once opened it stays open, and the shop's level script
// can force it higher with the hydraulic jack.
class TiendaMotosDoor : public VerticalDoor {
    NIVALOR_COMPONENT(TiendaMotosDoor, VerticalDoor)
public:
    float forceOpenedY = 0.f;  // local height

    static void Describe(engine::TypeDescriber<TiendaMotosDoor>& f);
    void OnEndOpen() override;
    void AbrirConGatoHidraulico();
};

}  // namespace game
