/*
 * Shows timed subtitle lines and a fading title. The public line calls translate or fill in their
 * text, choose a Row for the primary or secondary panel and meet in ShowLine, which sets the text,
 * fades the panel in and schedules the hide by name. When the timer fires, HideRow fades the panel
 * out and switches it off. The title has no timer: each of its tweens starts the next step on
 * completion, from ShowTitle to HideTitle to OnEndTitle.
 */
#include "Flow/SubtitlesManager.h"

#include "Flow/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/trace/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace game {

namespace {
// These names are the timers' keys: Invoke and CancelInvoke must use the same one. Having one per
// row lets a line on one row leave the other row's timer alone.
constexpr const char* kHidePrimary = "HideMessage";
constexpr const char* kHideSecondary = "HideSecondaryMessage";
}  // namespace

void SubtitlesManager::Describe(engine::TypeDescriber<SubtitlesManager>& f) {
    f.instance(&SubtitlesManager::instance, engine::InstancePolicy::LatestWins);
    f.field("title", &SubtitlesManager::title);
    f.field("msgContent", &SubtitlesManager::msgContent);
    f.field("messageText", &SubtitlesManager::messageText);
    f.field("secondaryMsgContent", &SubtitlesManager::secondaryMsgContent);
    f.field("secondaryMessageText", &SubtitlesManager::secondaryMessageText);
    f.field("alpha", &SubtitlesManager::alpha);
    f.field("durationPerCaracter", &SubtitlesManager::durationPerCaracter);
    f.method("HideMessage", &SubtitlesManager::HideMessage);
    f.method("ForceHideMessage", &SubtitlesManager::ForceHideMessage);
    f.method("DisableMessage", &SubtitlesManager::DisableMessage);
    f.method("HideSecondaryMessage", &SubtitlesManager::HideSecondaryMessage);
    f.method("ForceHideSecondaryMessage", &SubtitlesManager::ForceHideSecondaryMessage);
    f.method("DisableSecondaryMessage", &SubtitlesManager::DisableSecondaryMessage);
    f.method("HideTitle", &SubtitlesManager::HideTitle);
    f.method("OnEndTitle", &SubtitlesManager::OnEndTitle);
}

void SubtitlesManager::Awake() {
    if (auto* panel = msgContent.get()) {
        // A panel without a CanvasGroup still works; its row then appears and disappears without a
        // fade.
        canvasGroup = panel->GetComponent<engine::ui::CanvasGroup>();
        if (panel->activeSelf()) panel->SetActive(false);
    }
    if (auto* panel = secondaryMsgContent.get()) {
        secondaryCanvasGroup = panel->GetComponent<engine::ui::CanvasGroup>();
        if (panel->activeSelf()) panel->SetActive(false);
    }
}

bool SubtitlesManager::SubtitlesOn() {
    auto* gm = GameManager::instance.get();
    // With no GameManager to hold the setting, subtitles count as on.
    return !gm || gm->subtitlesEnabled;
}

float SubtitlesManager::DurationPerCharacter() const {
    auto* gm = GameManager::instance.get();
    // With the default of 0.1 this gives 0.1 s per character, or 0.2 s when the language is
    // kSlowLanguage.
    return gm && gm->selectedLanguage == kSlowLanguage ? durationPerCaracter * 2.f : durationPerCaracter;
}

size_t SubtitlesManager::CodePoints(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

float SubtitlesManager::DisplaySeconds(std::string_view text) const {
    // Twenty characters at 0.1 s stay for 2 s. An empty text gives 0 s.
    return DurationPerCharacter() * static_cast<float>(CodePoints(text));
}

// ---- Title ---------------------------------------------------------------------------------

void SubtitlesManager::ShowTitle(const std::string& term) {
    auto* label = title.get();
    if (!label) return;
    const std::string text = engine::Localization::Current().GetTranslation(term);
    label->gameObject().SetActive(true);
    label->text = text;
    // Starts from transparent, so a title shown over an earlier one fades in anew.
    label->setAlpha(0.f);
    engine::Tween::Kill(*label);
    engine::Ref<SubtitlesManager> self(this);
    // The callback holds a Ref and tests it, since the manager may be gone by the time the fade
    // ends.
    engine::Tween::Alpha(*label, 1.f, kTitleFadeSeconds).OnComplete([self] {
        if (self) self->HideTitle();
    });
    engine::World::Current().Service<engine::Trace>().Emit("subtitle",
                                                           {{"term", term}, {"text", text}, {"line", "title"}});
}

// Fades the title out only after the hold, even when called directly. A full run takes 1 s in, 5 s
// held and 1 s out, 7 s in all.
void SubtitlesManager::HideTitle() {
    auto* label = title.get();
    if (!label) return;
    engine::Tween::Kill(*label);
    engine::Ref<SubtitlesManager> self(this);
    engine::Tween::Alpha(*label, 0.f, kTitleFadeSeconds).SetDelay(kTitleHoldSeconds).OnComplete([self] {
        if (self) self->OnEndTitle();
    });
}

void SubtitlesManager::OnEndTitle() {
    auto* label = title.get();
    if (!label) return;
    // Ends the title at once when called from outside, dropping any fade or hold still under way.
    engine::Tween::Kill(*label);
    label->gameObject().SetActive(false);
    label->setAlpha(0.f);
}

// ---- Lines ---------------------------------------------------------------------------------

SubtitlesManager::Row SubtitlesManager::Primary() const {
    // A Row holds raw pointers taken from the Refs at this moment, so it is built anew for each
    // call and never stored.
    return {msgContent.get(), messageText.get(), canvasGroup.get(), kHidePrimary, "primary"};
}

SubtitlesManager::Row SubtitlesManager::Secondary() const {
    return {secondaryMsgContent.get(), secondaryMessageText.get(), secondaryCanvasGroup.get(), kHideSecondary,
            "secondary"};
}

void SubtitlesManager::Show(bool secondary, const std::string& text, bool isFinalText) {
    if (!SubtitlesOn()) return;
    const std::string shown = isFinalText ? text : engine::Localization::Current().GetTranslation(text);
    // A final text has no term, so the trace gets an empty one.
    ShowLine(secondary ? Secondary() : Primary(), isFinalText ? std::string() : text, shown);
}

// Shared end of every line call. Callers have already checked the setting and settled the text;
// each part of the row may be null and is then skipped.
void SubtitlesManager::ShowLine(const Row& row, const std::string& term, const std::string& text) {
    if (row.label) row.label->text = text;
    // The time is taken from the text as shown, after translation and replacement, not from the
    // term.
    const float seconds = DisplaySeconds(text);
    if (row.content) row.content->SetActive(true);
    if (row.group) {
        // A fade-out left from the previous line would otherwise work against this fade-in.
        engine::Tween::Kill(*row.group);
        engine::Tween::Alpha(*row.group, alpha, kLineFadeInSeconds).SetFrom(0.f);
    }
    // Without this, the previous line's timer would cut the new one short: a 5 s line followed 4 s
    // later by another would hide that one after 1 s.
    CancelInvoke(row.hideCall);
    // Compares pointers, not characters; this holds because Primary and Secondary fill hideCall
    // from these same constants.
    const bool secondary = row.hideCall == kHideSecondary;
    // The time counts from now, so it includes the 0.35 s fade-in, while the 0.25 s fade-out comes
    // after it.
    Invoke(row.hideCall, seconds, [this, secondary] { secondary ? HideSecondaryMessage() : HideMessage(); });
    engine::World::Current().Service<engine::Trace>().Emit(
        "subtitle",
        {{"term", term}, {"text", text}, {"line", row.name}, {"seconds", engine::Trace::Number(seconds)}});
}

void SubtitlesManager::ShowLocalizedSubtitle(const std::string& text, bool isFinalText) { Show(false, text, isFinalText); }

void SubtitlesManager::ShowSecondaryLocalizedSubtitle(const std::string& text, bool isFinalText) {
    Show(true, text, isFinalText);
}

void SubtitlesManager::ShowLocalizedMessageWithReplace(const std::string& term, const std::string& replace) {
    if (!SubtitlesOn()) return;
    // Translation comes first, because the "{0}" to be filled in stands in the translated text,
    // not in the term.
    const std::string text =
        engine::Localization::Replace(engine::Localization::Current().GetTranslation(term), "{0}", replace);
    ShowLine(Primary(), term, text);
}

void SubtitlesManager::ShowSecondaryLocalizedMessageWithReplace(const std::string& term, const std::string& replace) {
    if (!SubtitlesOn()) return;
    const std::string text =
        engine::Localization::Replace(engine::Localization::Current().GetTranslation(term), "{0}", replace);
    ShowLine(Secondary(), term, text);
}

void SubtitlesManager::HideRow(const Row& row) {
    // With nothing to fade, the panel is switched off at once.
    if (!row.group) {
        if (row.content) row.content->SetActive(false);
        return;
    }
    engine::Tween::Kill(*row.group);
    // The fade outlives the Row, so the callback keeps a Ref to the panel instead of the raw
    // pointer.
    engine::Ref<engine::GameObject> panel(row.content);
    engine::Tween::Alpha(*row.group, 0.f, kLineFadeOutSeconds).OnComplete([panel] {
        if (auto* p = panel.get()) p->SetActive(false);
    });
}

void SubtitlesManager::HideMessage() {
    if (SubtitlesOn()) HideRow(Primary());
}

void SubtitlesManager::ForceHideMessage() {
    // The pending timer is dropped first, so it cannot fire later and start a second hide.
    CancelInvoke(kHidePrimary);
    HideMessage();
}

void SubtitlesManager::DisableMessage() {
    // Switches the panel off without a fade and whatever the subtitles setting; the hide timer is
    // left to run.
    if (auto* panel = msgContent.get()) panel->SetActive(false);
}

void SubtitlesManager::HideSecondaryMessage() {
    if (SubtitlesOn()) HideRow(Secondary());
}

void SubtitlesManager::ForceHideSecondaryMessage() {
    if (!SubtitlesOn()) return;
    CancelInvoke(kHideSecondary);
    HideSecondaryMessage();
}

void SubtitlesManager::DisableSecondaryMessage() {
    if (auto* panel = secondaryMsgContent.get()) panel->SetActive(false);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::SubtitlesManager)
