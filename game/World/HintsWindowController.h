#pragma once
// The hints window: opened and closed by the HUD's hints button and its close button,
// with one tab per hint type (items, puzzles). Open in a level, it pauses the game and
// the music. It also takes the reset of the run and the item and puzzle reports.
#include <optional>
#include <vector>

#include "Flow/GameTypes.h"
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class ScrollController;

// One tab: its button (whose image is tinted), its list and detail areas, and the list's
// eased scroll view.
struct HintTypeButton {
    engine::Ref<engine::GameObject> button;
    HintType hintType = HintType::ITEM;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> infoContent;
    engine::Ref<ScrollController> scrollController;
    static void Describe(engine::RecordDescriber<HintTypeButton>& f);
};

class HintsWindowController : public engine::Component {
    NIVALOR_COMPONENT(HintsWindowController, engine::Component)
public:
    static inline engine::Ref<HintsWindowController> instance;
    engine::Ref<engine::GameObject> window;
    // The selected tab's button sits under the foreground, the others under the background.
    engine::Ref<engine::GameObject> backgroundContent;
    engine::Ref<engine::GameObject> foregroundContent;
    std::vector<HintTypeButton> hintTypeButtons;

    static void Describe(engine::TypeDescriber<HintsWindowController>& f);
    void Awake() override;

    void ShowWindow();
    void HideWindow();
    // Selects a tab and stores it; without `forceSelect` the tab already stored is left.
    void OnSelecthintType(HintType selectedHintType, bool forceSelect);
    void OnSelectNewHintType();
    // The tab of the stored hint type, or null.
    HintTypeButton* GetCurrentGameModeButton();
    bool windowShown() const;

    void ResetData() {}
    // Placeholders of the hints window's reports.
    void OnTakePuzleItem(PuzleItemName) {}
    void OnDropItem(PuzleItemName) {}
    void OnDisableRadar() { usingRadarItem = PuzleItemName::NONE; }
    PuzleItemName usingRadarItem = PuzleItemName::NONE;  // the item the radar follows
    void OnCompletePuzle(PuzleName) {}
    void OnEnterPuzleZone(PuzleName) {}
    void OnLeavePuzleZone(PuzleName) {}

private:
    void Tint(const HintTypeButton& tab, bool selected) const;
    void RememberTabColours();
    // The play window's tab colours as it last showed them: the play window lives in the
    // menu, the hints window also in the levels after it.
    struct TabColours {
        engine::Color selected, notSelected;
    };
    std::optional<TabColours> tabColours_;
    engine::Subscription sceneLoaded_;
};

}  // namespace game
