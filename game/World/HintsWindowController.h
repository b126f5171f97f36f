#pragma once
// The hints window. It takes the reset of the run.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"

namespace game {

class HintsWindowController : public engine::Component {
    NIVALOR_COMPONENT(HintsWindowController, engine::Component)
public:
    static inline engine::Ref<HintsWindowController> instance;
    static void Describe(engine::TypeDescriber<HintsWindowController>& f);
    void Awake() override;
    void ResetData() {}
    // Placeholders of the hints window's reports.
    void OnTakePuzleItem(PuzleItemName) {}
    void OnDropItem(PuzleItemName) {}
    void OnDisableRadar() { usingRadarItem = PuzleItemName::NONE; }
    PuzleItemName usingRadarItem = PuzleItemName::NONE;  // the item the radar follows
    void OnCompletePuzle(PuzleName) {}
    void OnEnterPuzleZone(PuzleName) {}
    void OnLeavePuzleZone(PuzleName) {}
};

}  // namespace game
