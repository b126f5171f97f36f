#pragma once
// Spoken lines on two independent rows (a primary line and a secondary line for a
// second speaker), each shown for a time proportional to its length, and a cut-scene
// title. Lines show only while the subtitles setting is on; titles always.
//
// Traces `subtitle {term, text, line, seconds}` for every line shown (`line` is
// "primary" or "secondary"; `term` is empty for a text shown as given) and
// `subtitle {term, text, line: "title"}` for a title.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Label;
}  // namespace engine::ui

namespace game {

class SubtitlesManager : public engine::Component {
    NIVALOR_COMPONENT(SubtitlesManager, engine::Component)
public:
    static inline engine::Ref<SubtitlesManager> instance;

    static constexpr float kLineFadeInSeconds = 0.35f;
    static constexpr float kLineFadeOutSeconds = 0.25f;
    static constexpr float kTitleFadeSeconds = 1.f;
    static constexpr float kTitleHoldSeconds = 5.f;
    // The language code whose lines read at half speed (Chinese).
    static constexpr int kSlowLanguage = 6;

    engine::Ref<engine::ui::Label> title;
    engine::Ref<engine::GameObject> msgContent;
    engine::Ref<engine::ui::Label> messageText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // taken from msgContent at creation
    engine::Ref<engine::GameObject> secondaryMsgContent;
    engine::Ref<engine::ui::Label> secondaryMessageText;
    engine::Ref<engine::ui::CanvasGroup> secondaryCanvasGroup;
    float alpha = 1.f;
    float durationPerCaracter = 0.1f;

    static void Describe(engine::TypeDescriber<SubtitlesManager>& f);
    void Awake() override;

    // Seconds per character in the current language.
    float DurationPerCharacter() const;
    // Seconds a text stays: DurationPerCharacter × its length in code points.
    float DisplaySeconds(std::string_view text) const;
    // Number of UTF-8 code points of `text` (a stray continuation byte counts as none).
    static size_t CodePoints(std::string_view text);

    void ShowTitle(const std::string& term);
    void HideTitle();
    void OnEndTitle();

    // With `isFinalText` false `text` is a term to translate (shown raw without a
    // translation); with true it is shown as given.
    void ShowLocalizedSubtitle(const std::string& text, bool isFinalText);
    void ShowSecondaryLocalizedSubtitle(const std::string& text, bool isFinalText);
    void ShowLocalizedMessageWithReplace(const std::string& term, const std::string& replace);
    void ShowSecondaryLocalizedMessageWithReplace(const std::string& term, const std::string& replace);

    void HideMessage();
    void ForceHideMessage();
    void DisableMessage();
    void HideSecondaryMessage();
    void ForceHideSecondaryMessage();
    void DisableSecondaryMessage();

private:
    struct Row {
        engine::GameObject* content;
        engine::ui::Label* label;
        engine::ui::CanvasGroup* group;
        const char* hideCall;
        const char* name;
    };
    Row Primary() const;
    Row Secondary() const;
    void ShowLine(const Row& row, const std::string& term, const std::string& text);
    void Show(bool secondary, const std::string& text, bool isFinalText);
    void HideRow(const Row& row);
    static bool SubtitlesOn();
};

}  // namespace game
