#pragma once
// A hinged door: its leaf turns between two local rotations. Its navigation cut is on
// while the leaf is anywhere but shut (and while it is locked or blocked), so the
// antagonist plans around it.
#include "World/ContainerBehaviour.h"
#include "engine/core/Math.h"

namespace game {

class Door : public ContainerBehaviour {
    NIVALOR_COMPONENT(Door, ContainerBehaviour)
public:
    engine::Vec3 rotationOpened;  // local Euler angles, degrees
    engine::Vec3 rotationClosed;
    std::string navMeshCut;  // the object's own name when left empty

    static void Describe(engine::TypeDescriber<Door>& f);
    void Initialize() override;
    void SetStartConfiguration() override;
    void OnStartOpen(bool rod) override;
    void OnAnimateOpen() override;
    void OnStartClose(bool rod) override;
    void OnAnimateClose() override;
};

}  // namespace game
