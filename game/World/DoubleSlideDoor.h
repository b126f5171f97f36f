#pragma once
// A pair of sliding leaves (and an optional ramp that tips about its local x as they move).
// Each leaf carries its own DoubleSlideDoor; the leaf tapped drives both, as a double door
// does, and the antagonist's flag passes through, so it opens them silently.
#include "World/AxisSlide.h"
#include "World/ContainerBehaviour.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class DoubleSlideDoor : public ContainerBehaviour {
    NIVALOR_COMPONENT(DoubleSlideDoor, ContainerBehaviour)
public:
    AxisType axisType = AxisType::FORWARD;
    engine::TransformRef door1;
    float openedPositionDoor1 = 0.f, closedPositionDoor1 = 0.f;
    engine::Vec3 closedPositionV3Door1, openedPositionV3Door1;
    std::string navMeshCutDoor1;  // kept for scene data; the door's one cut is navMeshCut
    engine::TransformRef door2;
    float openedPositionDoor2 = 0.f, closedPositionDoor2 = 0.f;
    engine::Vec3 closedPositionV3Door2, openedPositionV3Door2;
    engine::TransformRef rampa;
    float rampaOpened = 0.f, rampaClosed = 0.f;  // local x rotation, degrees
    std::string navMeshCut;                      // always the object's own
    bool lastInteracted = false;

    static void Describe(engine::TypeDescriber<DoubleSlideDoor>& f);
    void Initialize() override;
    void SetStartConfiguration() override;
    void Open(bool rod) override;
    void Close(bool rod) override;
    void OnStartOpen(bool rod) override;
    void OnAnimateOpen() override;
    void OnEndOpen() override;
    void OnStartClose(bool rod) override;
    void OnAnimateClose() override;
    void OnEndClose() override;
    void OnFinishAction() override;
    bool IsDoubleDoor() const override { return true; }
    void GetOpenedPosition();
    void GetClosedPosition();
    void PreviewOpenedPosition();
    void PreviewClosedPosition();

    DoubleSlideDoor* Partner() const;

private:
    void BuildPositions();
    void Slide(bool opening);
};

}  // namespace game
