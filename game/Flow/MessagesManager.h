#pragma once
// The on-screen banner: one short localised text at a time over the game view. Callers
// pass a term and how long it stays (game seconds); a newer message replaces the text
// of an older one at once. One instance per scene that shows messages.
//
// Every text shown traces `message {term, text, seconds}`.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Label;
}  // namespace engine::ui

namespace game {

class MessagesManager : public engine::Component {
    NIVALOR_COMPONENT(MessagesManager, engine::Component)
public:
    static inline engine::Ref<MessagesManager> instance;

    static constexpr float kFadeInSeconds = 0.35f;
    static constexpr float kFadeOutSeconds = 0.25f;
    // A ShowLocalizedMessage duration that keeps the text until it is hidden or replaced.
    static constexpr float kUntilHidden = -1.f;

    engine::Ref<engine::GameObject> msgContent;   // the banner; inactive while nothing is shown
    engine::Ref<engine::ui::Label> messageText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // taken from msgContent at creation
    float alpha = 1.f;                            // opacity of the shown banner

    static void Describe(engine::TypeDescriber<MessagesManager>& f);
    void Awake() override;

    // The translation of `term` (the term itself when it has none) for `duration`
    // seconds, or until hidden when `duration` is −1. An empty term changes nothing.
    void ShowLocalizedMessage(const std::string& term, float duration);
    // The same after `delay` seconds; pending delayed shows are independent of each
    // other and only ForceHideMessage cancels them.
    void ShowLocalizedMessage(const std::string& term, float duration, float delay);
    // The translation with every "{0}" replaced by `replace`; always hidden after
    // `duration`.
    void ShowLocalizedMessageWithReplace(const std::string& term, const std::string& replace, float duration);
    void ShowLocalizedMessageWithReplace(const std::string& term, const std::string& replace, float duration,
                                         float delay);
    void HideMessage();
    // Cancels pending delayed shows and the scheduled hide, then hides.
    void ForceHideMessage();

private:
    static constexpr std::string_view kDelayedShowRoutine = "ShowMessageDelayed";
    static constexpr std::string_view kHideCall = "HideMessage";
    void Show(const std::string& term, const std::string& text, float duration, bool untilHiddenAllowed);
    engine::Routine ShowDelayed(std::string term, std::string replace, bool withReplace, float duration, float delay);
    static std::string ReplacedText(const std::string& term, const std::string& replace);
};

}  // namespace game
