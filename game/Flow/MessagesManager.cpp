/*
 * Puts one text at a time on a banner and takes it away again. The public show calls turn a term
 * into text and meet in Show, either directly or through the ShowDelayed routine, which waits and
 * then calls the undelayed overload. Show schedules HideMessage under the name kHideCall, so a
 * later show or a forced hide can cancel it by that name. Hiding fades the canvas group found in
 * Awake and switches the banner off when the fade ends.
 */
#include "Flow/MessagesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace game {

void MessagesManager::Describe(engine::TypeDescriber<MessagesManager>& f) {
    f.instance(&MessagesManager::instance, engine::InstancePolicy::LatestWins);
    f.field("msgContent", &MessagesManager::msgContent);
    f.field("messageText", &MessagesManager::messageText);
    f.field("alpha", &MessagesManager::alpha);
    f.method("HideMessage", &MessagesManager::HideMessage);
    f.method("ForceHideMessage", &MessagesManager::ForceHideMessage);
}

void MessagesManager::Awake() {
    if (auto* banner = msgContent.get()) {
        // Without a group here, Show skips the fade in and HideMessage switches the banner off at
        // once.
        canvasGroup = banner->GetComponent<engine::ui::CanvasGroup>();
        if (banner->activeSelf()) banner->SetActive(false);
    }
}

std::string MessagesManager::ReplacedText(const std::string& term, const std::string& replace) {
    // A term without a translation still shows, as the raw term with its count put in,
    // rather than an empty banner.
    auto& localization = engine::Localization::Current();
    auto translated = localization.TryGetTranslation(term);
    if (!translated) engine::Log::Warning("Message term without translation: " + term);
    // With the translation "{0} left" and the replacement "3" the banner reads "3 left".
    return engine::Localization::Replace(translated ? *translated : term, "{0}", replace);
}

void MessagesManager::ShowLocalizedMessage(const std::string& term, float duration) {
    if (term.empty()) return;
    Show(term, engine::Localization::Current().GetTranslation(term), duration, true);
}

void MessagesManager::ShowLocalizedMessage(const std::string& term, float duration, float delay) {
    if (term.empty()) return;
    // A delay of exactly zero shows the text within this call, without starting a routine.
    if (delay == 0.f) {
        ShowLocalizedMessage(term, duration);
        return;
    }
    StartRoutine(std::string(kDelayedShowRoutine), ShowDelayed(term, {}, false, duration, delay));
}

void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& term, const std::string& replace,
                                                      float duration) {
    if (term.empty()) return;
    Show(term, ReplacedText(term, replace), duration, false);
}

void MessagesManager::ShowLocalizedMessageWithReplace(const std::string& term, const std::string& replace,
                                                      float duration, float delay) {
    if (term.empty()) return;
    if (delay == 0.f) {
        ShowLocalizedMessageWithReplace(term, replace, duration);
        return;
    }
    StartRoutine(std::string(kDelayedShowRoutine), ShowDelayed(term, replace, true, duration, delay));
}

// The strings are taken by value because the routine outlives the call that started it, and
// references to the caller's strings could dangle after the wait.
engine::Routine MessagesManager::ShowDelayed(std::string term, std::string replace, bool withReplace, float duration,
                                             float delay) {
    co_await engine::WaitForSeconds(delay);
    if (withReplace) ShowLocalizedMessageWithReplace(term, replace, duration);
    else ShowLocalizedMessage(term, duration);
}

void MessagesManager::Show(const std::string& term, const std::string& text, float duration,
                           bool untilHiddenAllowed) {
    if (messageText) messageText->text = text;
    if (auto* banner = msgContent.get()) banner->SetActive(true);
    if (auto* group = canvasGroup.get()) {
        // A fade out still running would work against the fade in and switch the banner off at its
        // end.
        engine::Tween::Kill(*group);
        engine::Tween::Alpha(*group, alpha, kFadeInSeconds).SetFrom(0.f);
    }
    // The hide of an older message must not cut this one short: with 5 seconds shown at 0 and
    // another 5 at 3, the banner would go at 5 instead of 8.
    CancelInvoke(kHideCall);
    if (!(untilHiddenAllowed && duration == kUntilHidden))
        Invoke(std::string(kHideCall), duration, [this] { HideMessage(); });

    engine::World::Current().Service<engine::Trace>().Emit(
        "message", {{"term", term}, {"text", text}, {"seconds", engine::Trace::Number(duration)}});
}

void MessagesManager::HideMessage() {
    auto* group = canvasGroup.get();
    if (!group) {
        if (auto* banner = msgContent.get()) banner->SetActive(false);
        return;
    }
    engine::Tween::Kill(*group);
    // The callback keeps a Ref and asks it again when the fade ends, since the banner may be gone
    // by then.
    engine::Ref<engine::GameObject> banner = msgContent;
    engine::Tween::Alpha(*group, 0.f, kFadeOutSeconds).OnComplete([banner] {
        if (auto* b = banner.get()) b->SetActive(false);
    });
}

void MessagesManager::ForceHideMessage() {
    // HideMessage alone leaves delayed shows pending, and one of them could bring the banner back.
    StopRoutine(kDelayedShowRoutine);
    CancelInvoke(kHideCall);
    HideMessage();
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::MessagesManager)
