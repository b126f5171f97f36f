#pragma once
// The antagonist's diary: pages of a title and a text, read page by page while the
// game stands still.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
}

namespace game {

struct DiaryPage {
    std::string title;    // localisation term
    std::string content;  // localisation term
    static void Describe(engine::RecordDescriber<DiaryPage>& f);
};

class RodDiaryWindowController : public engine::Component {
    NIVALOR_COMPONENT(RodDiaryWindowController, engine::Component)
public:
    static inline engine::Ref<RodDiaryWindowController> instance;

    engine::Ref<engine::GameObject> window, previousButton, nextButton;
    engine::Ref<engine::ui::Label> title, content, pageNumber;
    std::vector<DiaryPage> pages;
    int currentPage = 0;

    static void Describe(engine::TypeDescriber<RodDiaryWindowController>& f);

    void ShowWindow();
    void CloseWindow();
    // Shows `currentPage`, kept inside the pages (a step past either end stays on the
    // last or first page).
    void RefreshContent();
    void OnClickNext();
    void OnClickPrevious();
};

}  // namespace game
