/*
 * Opens a diary window on its first page, stops game time while it is open and steps through the
 * pages. The next and previous clicks just move currentPage; RefreshContent brings it back into
 * range and then redraws the texts, the page number and the buttons. ShowWindow and CloseWindow
 * belong in pairs, since one stops the time scale and the other starts it again.
 */
#include "Flow/RodDiaryWindowController.h"

#include <algorithm>

#include "Flow/WindowTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace game {

namespace {
// Changes only whether the button can be used; its object stays active. A null object or one
// without a Button is passed over.
void SetInteractable(engine::GameObject* object, bool on) {
    if (!object) return;
    if (auto* b = object->GetComponent<engine::ui::Button>()) b->interactable = on;
}
}  // namespace

void DiaryPage::Describe(engine::RecordDescriber<DiaryPage>& f) {
    f.field("title", &DiaryPage::title);
    f.field("content", &DiaryPage::content);
}

void RodDiaryWindowController::Describe(engine::TypeDescriber<RodDiaryWindowController>& f) {
    f.instance(&RodDiaryWindowController::instance, engine::InstancePolicy::LatestWins);
    f.field("window", &RodDiaryWindowController::window);
    f.field("previousButton", &RodDiaryWindowController::previousButton);
    f.field("nextButton", &RodDiaryWindowController::nextButton);
    f.field("title", &RodDiaryWindowController::title);
    f.field("content", &RodDiaryWindowController::content);
    f.field("pageNumber", &RodDiaryWindowController::pageNumber);
    f.field("pages", &RodDiaryWindowController::pages);
    f.method("ShowWindow", &RodDiaryWindowController::ShowWindow);
    f.method("CloseWindow", &RodDiaryWindowController::CloseWindow);
    f.method("OnClickNext", &RodDiaryWindowController::OnClickNext);
    f.method("OnClickPrevious", &RodDiaryWindowController::OnClickPrevious);
}

void RodDiaryWindowController::ShowWindow() {
    // Reopening starts at the first page, not where the reader left off.
    currentPage = 0;
    engine::Time::setTimeScale(0.f);
    SetWindowShown(window.get(), "DiaryWindow", true);
    RefreshContent();
}

void RodDiaryWindowController::CloseWindow() {
    engine::Time::setTimeScale(1.f);
    SetWindowShown(window.get(), "DiaryWindow", false);
}

void RodDiaryWindowController::RefreshContent() {
    const int count = static_cast<int>(pages.size());
    // Must come before the clamp, which needs its lower bound not to exceed the upper one: with no
    // pages the bounds would be 0 and -1. The labels keep their text.
    if (count == 0) {
        engine::Log::Error("The diary has no pages");
        SetInteractable(previousButton.get(), false);
        SetInteractable(nextButton.get(), false);
        return;
    }
    // With three pages, a next click on the last one moves the index from 2 to 3, and the clamp
    // returns it to 2, shown as "3/3" with the next button off. A single page turns both buttons
    // off.
    currentPage = std::clamp(currentPage, 0, count - 1);
    SetInteractable(previousButton.get(), currentPage > 0);
    SetInteractable(nextButton.get(), currentPage < count - 1);
    auto& localization = engine::Localization::Current();
    const DiaryPage& page = pages[static_cast<size_t>(currentPage)];
    if (auto* l = title.get()) l->text = localization.GetTranslation(page.title);
    if (auto* l = content.get()) l->text = localization.GetTranslation(page.content);
    if (auto* l = pageNumber.get()) l->text = std::to_string(currentPage + 1) + "/" + std::to_string(count);
}

void RodDiaryWindowController::OnClickNext() {
    ++currentPage;
    RefreshContent();
}

void RodDiaryWindowController::OnClickPrevious() {
    --currentPage;
    RefreshContent();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::RodDiaryWindowController)
