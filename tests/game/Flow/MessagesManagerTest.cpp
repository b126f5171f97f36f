// The on-screen banner: texts, replacement, timing, delayed shows and hiding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "Flow/MessagesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/trace/Trace.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "support/WorldFixture.h"

using game::MessagesManager;

namespace {

// Builds a small world with one MessagesManager and a child banner that carries the label and the
// canvas group, then shows, replaces and hides texts while moving the clock by hand. SetUp writes
// a throwaway translation file with three terms and points the shared localization at it before
// the manager is made. Tests read the text from the label, visibility from the banner's active
// flag, and the shows that really took place from the "message" trace lines.
class Messages : public testsupport::WorldTest {
protected:
    std::filesystem::path assets;
    MessagesManager* messages = nullptr;
    engine::GameObject* banner = nullptr;
    engine::ui::Label* label = nullptr;
    engine::ui::CanvasGroup* group = nullptr;

    void SetUp() override {
        std::random_device rd;
        // The random number keeps the folders of separate runs apart, because TearDown deletes the
        // whole folder.
        assets = std::filesystem::temp_directory_path() / ("nivalor-messages-" + std::to_string(rd()));
        std::filesystem::create_directories(assets / "i18n");
        std::ofstream(assets / "i18n" / "English.json")
            << R"({"message_a": "First text", "message_b": "Second text", "message_count": "{0} horses left"})";
        auto& loc = engine::Localization::Current();
        // The folder is set before the locale is reset, so that choosing English for en_US finds
        // the file written above.
        loc.SetAssetsFolder(assets);
        loc.ResetToDeviceLocale("en_US.UTF-8");

        world.BeginBuild();
        auto& manager = world.CreateGameObject("MessagesManager");
        banner = &world.CreateGameObject("Banner");
        banner->transform().SetParent(&manager.transform());
        group = &banner->AddComponent<engine::ui::CanvasGroup>();
        label = &banner->AddComponent<engine::ui::Label>();
        messages = &manager.AddComponent<MessagesManager>();
        // The manager's canvasGroup is not assigned here. The first test checks that it has picked
        // up the banner's own group by the end of SetUp.
        messages->msgContent = banner;
        messages->messageText = label;
        // A target below 1 lets the fade test tell the manager's own alpha from plain full
        // opacity.
        messages->alpha = 0.8f;
        world.EndBuild();
        Frames(1);
    }
    void TearDown() override { std::filesystem::remove_all(assets); }

    void Seconds(double s) { world.Advance(s); }
    bool shown() const { return banner->activeSelf(); }
    // Returns copies of the "message" lines in the order they were traced, so back() is the latest
    // show. It must not be called on an empty result.
    std::vector<nlohmann::ordered_json> MessageLines() {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& l : world.Service<engine::Trace>().lines())
            if (l["ev"] == "message") out.push_back(l);
        return out;
    }
};

TEST_F(Messages, BannerStartsHiddenAndTakesItsCanvasGroup) {
    EXPECT_FALSE(shown());
    EXPECT_EQ(messages->canvasGroup.get(), group);
    EXPECT_EQ(MessagesManager::instance.get(), messages);
}

TEST_F(Messages, TextsOfThePlainAndTheReplaceForms) {
    struct Case {
        const char* term;
        const char* replace;  // null: the plain form
        const char* text;
    };
    const Case cases[] = {
        {"message_a", nullptr, "First text"},
        {"message_untranslated", nullptr, "message_untranslated"},
        {"message_count", "3", "3 horses left"},
        // Without a translation the raw term still shows, with the count put in.
        {"missing_{0}_count", "2", "missing_2_count"},
    };
    for (const auto& c : cases) {
        // A null replacement selects the plain form, so one table covers both calls.
        if (c.replace) messages->ShowLocalizedMessageWithReplace(c.term, c.replace, 5.f);
        else messages->ShowLocalizedMessage(c.term, 5.f);
        EXPECT_EQ(label->text, c.text) << c.term;
        EXPECT_TRUE(shown()) << c.term;
        // No time is advanced in this loop: the label, the banner and the trace line must all be
        // up to date when the call returns.
        auto last = MessageLines().back();
        EXPECT_EQ(last["term"], c.term);
        EXPECT_EQ(last["text"], c.text);
        EXPECT_EQ(last["seconds"], 5);
    }
}

TEST_F(Messages, FadesInToItsAlphaAndOutBeforeDeactivating) {
    messages->ShowLocalizedMessage("message_a", 2.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    // The extra 0.02 steps just past the end of the fade, so the full target is expected rather
    // than a value close to it.
    Seconds(MessagesManager::kFadeInSeconds + 0.02);
    EXPECT_FLOAT_EQ(group->alpha, 0.8f);
    // Together with the step above this makes 2.02 seconds since the show, just past the duration
    // of 2. The duration therefore counts from the call and includes the fade-in.
    Seconds(2.0 - MessagesManager::kFadeInSeconds);  // the hide begins
    EXPECT_TRUE(shown());
    // The banner stays active while it fades and is switched off only at the end, hence the wait
    // for the whole fade-out.
    Seconds(MessagesManager::kFadeOutSeconds + 0.05);
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

TEST_F(Messages, NewerMessageReplacesTheTextAndItsHideTime) {
    messages->ShowLocalizedMessage("message_a", 10.f);
    Seconds(1.0);
    messages->ShowLocalizedMessage("message_b", 10.f);
    EXPECT_EQ(label->text, "Second text");
    // The clock is now at 10.5 seconds. The first hide was due at 10 and the second is due at 11,
    // so a leftover first timer would have hidden the banner by now.
    Seconds(9.5);  // the first message's hide time has passed
    EXPECT_TRUE(shown());
    Seconds(0.5 + MessagesManager::kFadeOutSeconds + 0.05);
    EXPECT_FALSE(shown());
}

TEST_F(Messages, UntilHiddenMessageEndsOnlyByHideOrANewerTimedMessage) {
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"HideMessage", [&] { messages->HideMessage(); }},
        {"ForceHideMessage", [&] { messages->ForceHideMessage(); }},
        {"timed message", [&] { messages->ShowLocalizedMessage("message_b", 1.f); }},
    };
    // The rows share one manager, so each also shows that a banner ended in one way can be shown
    // again.
    for (const auto& c : cases) {
        messages->ShowLocalizedMessage("message_a", MessagesManager::kUntilHidden);
        Seconds(60.0);
        EXPECT_TRUE(shown()) << c.how;
        c.end();
        // The timed row needs the most time, one second on screen plus the fade-out, and the two
        // hides get the same wait.
        Seconds(1.5);
        EXPECT_FALSE(shown()) << c.how;
    }
}

TEST_F(Messages, ReplaceFormHidesAfterItsDurationEvenAtMinusOne) {
    // In this form a negative duration is no request to stay: it has already run out, so the
    // banner is gone within half a second.
    messages->ShowLocalizedMessageWithReplace("message_count", "4", -1.f);
    Seconds(0.5);
    EXPECT_FALSE(shown());
}

TEST_F(Messages, DelayedShowsAreIndependentAndOnlyForceHideCancelsThem) {
    // The two shows are due at 1 and 3 seconds. The checks at 1.05 and 3.05 find each text in
    // turn, so scheduling the second does not cancel the first.
    messages->ShowLocalizedMessage("message_a", 10.f, 1.f);
    messages->ShowLocalizedMessageWithReplace("message_count", "7", 10.f, 3.f);
    EXPECT_FALSE(shown());
    Seconds(1.05);
    EXPECT_EQ(label->text, "First text");
    Seconds(2.0);
    EXPECT_EQ(label->text, "7 horses left");
    ASSERT_EQ(MessageLines().size(), 2u);

    messages->ShowLocalizedMessage("message_a", 10.f, 1.f);
    messages->HideMessage();  // a plain hide leaves the pending show
    Seconds(1.05);
    EXPECT_TRUE(shown());
    messages->ShowLocalizedMessage("message_b", 10.f, 1.f);
    messages->ForceHideMessage();
    // Longer than the one-second delay, so a show that had survived the forced hide would be on
    // screen by now.
    Seconds(2.0);
    EXPECT_FALSE(shown());
    // Two shows from the first part and one that outlived the plain hide make three. The cancelled
    // show leaves no line, so lines are traced when a message appears and not when it is
    // scheduled.
    EXPECT_EQ(MessageLines().size(), 3u);
}

TEST_F(Messages, EmptyTermChangesNothingNotEvenThePendingHide) {
    messages->ShowLocalizedMessage("message_a", 2.f);
    // If this call were taken as a message, it would replace the pending two-second hide with
    // none, and the last check would find the banner still up.
    messages->ShowLocalizedMessage("", MessagesManager::kUntilHidden);
    // The delayed form falls due half a second later, inside the wait below, so it too would be
    // noticed if it changed the hide.
    messages->ShowLocalizedMessage("", 1.f, 0.5f);
    messages->ShowLocalizedMessageWithReplace("", "1", 1.f);
    EXPECT_EQ(label->text, "First text");
    EXPECT_EQ(MessageLines().size(), 1u);
    Seconds(2.0 + MessagesManager::kFadeOutSeconds + 0.05);
    EXPECT_FALSE(shown());
}

TEST_F(Messages, PausedGameHoldsTheHide) {
    messages->ShowLocalizedMessage("message_a", 1.f);
    engine::Time::setTimeScale(0.f);
    // Five seconds pass against a duration of one, so a countdown that ignored the time scale
    // would have ended long before.
    Seconds(5.0);
    EXPECT_TRUE(shown());
    engine::Time::setTimeScale(1.f);
    // None of the one-second duration was used up during the pause. This wait covers all of it and
    // the fade-out.
    Seconds(1.5);
    EXPECT_FALSE(shown());
}

}  // namespace
