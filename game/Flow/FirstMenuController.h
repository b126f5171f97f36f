#pragma once
// The menu: shows the version, asks for the player's age once, and starts a run on Play.
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace engine::ui {
class Label;
}
namespace liveops {
class ICloudAnalytics;
}

namespace game {

class FirstMenuController : public engine::Component {
    NIVALOR_COMPONENT(FirstMenuController, engine::Component)
public:
    static inline engine::Ref<FirstMenuController> instance;

    engine::Ref<engine::ui::Label> versionText;
    liveops::ICloudAnalytics* cloudAnalytics = nullptr;

    static void Describe(engine::TypeDescriber<FirstMenuController>& f);
    void Awake() override;
    void OnLoadGame();

private:
    engine::Task<void> MenuStart();
};

}  // namespace game
