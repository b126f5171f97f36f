#pragma once
// A pair of hinged leaves. Each leaf carries its own DoubleDoor and both name the same two
// leaves; the leaf tapped drives both movements and hands its steps to its partner, so
// both play their sounds and share one state. Noise always goes out, whoever opens.
#include "World/ContainerBehaviour.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

class DoubleDoor : public ContainerBehaviour {
    NIVALOR_COMPONENT(DoubleDoor, ContainerBehaviour)
public:
    engine::TransformRef door1;
    engine::Vec3 rotationOpenedDoor1, rotationClosedDoor1;
    std::string navMeshCut;  // always the object's own
    engine::TransformRef door2;
    engine::Vec3 rotationOpenedDoor2, rotationClosedDoor2;
    bool lastInteracted = false;

    static void Describe(engine::TypeDescriber<DoubleDoor>& f);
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

    // The component on the other leaf: door1's when that is not this one, else door2's.
    DoubleDoor* Partner() const;

private:
    void Turn(engine::Vec3 to1, engine::Vec3 to2, float seconds, bool opening);
};

}  // namespace game
