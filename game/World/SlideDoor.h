#pragma once
// A sliding leaf (SlideDoor) or drawer (Drawer): one part slides along its axis. Only the
// closed and locked states start shut; the cut is off exactly then. Movements always make
// noise, whoever opens them.
#include "World/AxisSlide.h"
#include "World/ContainerBehaviour.h"

namespace game {

class SlideDoor : public ContainerBehaviour {
    NIVALOR_COMPONENT(SlideDoor, ContainerBehaviour)
public:
    float openedPosition = 0.f;  // coordinates along the axis, local metres
    float closedPosition = 0.f;
    AxisType axisType = AxisType::FORWARD;
    engine::Vec3 closedPositionV3, openedPositionV3;  // built at set-up
    std::string navMeshCut;                           // the object's own name when left empty

    static void Describe(engine::TypeDescriber<SlideDoor>& f);
    void Initialize() override;
    void SetStartConfiguration() override;
    void OnStartOpen(bool rod) override;
    void OnAnimateOpen() override;
    void Close(bool rod) override;
    void OnAnimateClose() override;
    // Editor tools: take the part's present coordinate as the opened or closed one.
    void GetOpenedPosition();
    void GetClosedPosition();
};

class Drawer : public SlideDoor {
    NIVALOR_COMPONENT(Drawer, SlideDoor)
public:
    static void Describe(engine::TypeDescriber<Drawer>&) {}
    void Initialize() override;
};

}  // namespace game
