// The HUD and its widgets in a small hand-built HUD: the hold-to-act ring, the race
// countdown, the joystick, the settings it follows, the skip button, the `ui` trace
// and the rewarded-ad availability poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Flow/CheckVideoAvailableBehaviour.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/Joystick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/trace/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/WorldFixture.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Button;
using game::GameManager;
using game::GameUIManager;
using game::Joystick;

namespace {

// Each test gets a fresh fixture, so both callback counters start at zero and the HUD is wired
// again from nothing. The pointers refer to objects owned by the test world.
class HudTest : public testsupport::WorldTest {
protected:
    GameUIManager* hud = nullptr;
    GameObject* content = nullptr;
    engine::ui::Label* countDown = nullptr;
    engine::ui::Image* ring = nullptr;
    GameObject* joystickFrame = nullptr;
    GameManager* gm = nullptr;
    int loaded = 0;
    int lost = 0;

    GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
        auto& go = GameObject::Create(name);
        go.transform().SetParent(&parent.transform(), false);
        go.SetActive(active);
        return go;
    }
    // The key comes back as "key" in the ui trace lines. The active flag is the state before the
    // HUD acts: crawl and drop start on, hints and skip start off, and the trace test depends on
    // that mix.
    Button& MakeButton(GameObject& parent, const std::string& name, const std::string& key, bool active) {
        auto& go = Child(parent, name, active);
        go.AddComponent<engine::ui::Image>();
        auto& b = go.AddComponent<Button>();
        b.uiEventKey = key;
        return b;
    }

    // Order matters here: the game manager instance is in place before the HUD wakes, and the HUD
    // root stays inactive until its fields and links are set.
    void SetUp() override {
        // The game manager is made on an inactive object so that it does not boot the game.
        auto& gmObject = GameObject::Create("GameManager");
        gmObject.SetActive(false);
        gm = &gmObject.AddComponent<GameManager>();
        GameManager::instance = gm;

        auto& root = GameObject::Create("HUD");
        root.SetActive(false);
        hud = &root.AddComponent<GameUIManager>();
        content = &Child(root, "Content", false);
        hud->gameUIContent = content;
        hud->interfaceGroup = &content->AddComponent<engine::ui::CanvasGroup>();
        joystickFrame = &Child(*content, "Joystick");
        // This is the design size that UpdateJoystickSize scales from.
        joystickFrame->AddComponent<engine::ui::Image>().size = {300.f, 200.f};
        hud->joystick = joystickFrame;
        hud->crawlButton = &MakeButton(*content, "Crawl", "crawl_clickbutton", true);
        hud->dropButton = &MakeButton(*content, "Drop", "drop_clickbutton", true);
        auto& hints = MakeButton(*content, "Hints", "hints_clickopen", false);
        hints.gameObject().AddComponent<engine::ui::CanvasGroup>();
        hud->hintsButton = &hints;
        // Skip and the countdown hang from the root, not from the content, so they can show while
        // the content is hidden.
        hud->skipIntroButton = &MakeButton(root, "Skip", "skipcutscene_clickbutton", false);
        auto& label = Child(root, "CountDown", false);
        countDown = &label.AddComponent<engine::ui::Label>();
        hud->countDownRaceText = countDown;
        auto& loader = Child(*content, "Loader", false);
        ring = &loader.AddComponent<engine::ui::Image>();
        hud->actionLoader = ring;
        hud->links.onActionLoaded = [this] { ++loaded; };
        hud->links.loseChallenge = [this] { ++lost; };
        // Activating the root last means the HUD never starts with half its fields unset. The
        // frame after it lets start-up work finish before the test body runs.
        root.SetActive(true);
        Frames(1);
    }
    // Scaled game time, which stands still at time scale 0. Loops that must end while paused use
    // unscaledTime instead.
    double Now() const { return world.time().time; }
    // Collects the ui lines from the whole trace so far, not just the new ones, so a later call
    // returns the earlier lines first and indices stay valid.
    std::vector<nlohmann::ordered_json> UiLines() {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& l : world.Service<engine::Trace>().lines())
            if (l["ev"] == "ui") out.push_back(l);
        return out;
    }
};

// ---- Hold-to-act ring -------------------------------------------------------------------

struct RingCase {
    const char* name;
    // Both times are real seconds counted from the first start, not game time.
    double secondStartAt;  // < 0: none
    double stopAt;         // < 0: none
    float timeScale;
    bool completes;        // within 6 s of the first start (and never again after)
};

class LoadingActionRing : public HudTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(LoadingActionRing, FillsForSixSecondsUnlessStopped) {
    const RingCase& c = GetParam();
    engine::Time::setTimeScale(c.timeScale);
    // Read from the game clock but subtracted from unscaled time in the loop, so it relies on both
    // clocks agreeing up to this point. No frame has run yet under the new time scale.
    const double start = Now();
    hud->StartLoadingAction();
    EXPECT_TRUE(ring->gameObject().activeSelf());
    EXPECT_TRUE(hud->loadingInteraction);
    float lastFill = -1.f;
    double doneAt = -1;
    // Runs on unscaled time because at time scale 0 the game clock would never reach the limit.
    // Twelve seconds also leaves room for a wrong second completion: a ring restarted at 3 s would
    // finish at about 9 s.
    while (world.time().unscaledTime < 12.0) {
        const double elapsed = world.time().unscaledTime - start;
        // The 0.01 s window is shorter than a frame of 1/60 s, so the call is made in one pass at
        // most.
        if (c.secondStartAt >= 0 && elapsed >= c.secondStartAt && elapsed < c.secondStartAt + 0.01)
            hud->StartLoadingAction();
        if (c.stopAt >= 0 && elapsed >= c.stopAt && elapsed < c.stopAt + 0.01) hud->StopLoadingAction();
        world.Step();
        // Only the first completion sets the time, while the counter keeps rising so that a repeat
        // would show.
        if (loaded && doneAt < 0) doneAt = Now() - start;
        // The fill is compared only while the ring runs, since its value after a finish or stop
        // does not matter. Starting lastFill at -1 lets a first fill of 0 pass.
        if (!loaded && hud->loadingInteraction) {
            EXPECT_GE(ring->fillAmount(), lastFill);
            lastFill = ring->fillAmount();
        }
    }
    if (c.completes) {
        EXPECT_EQ(loaded, 1);
        // The callback can only come on a frame, hence a tolerance of one and a half frames, 0.025
        // s.
        EXPECT_NEAR(doneAt, 6.0, 1.5 / 60.0);
        EXPECT_GT(lastFill, 0.99f);
    } else {
        EXPECT_EQ(loaded, 0);
    }
    // The ring may not stay visible once the loading flag is off. The paused case passes with both
    // still on, which is why the stricter checks below leave it out.
    EXPECT_FALSE(ring->gameObject().activeSelf() && !hud->loadingInteraction);
    if (c.completes || c.stopAt >= 0) {
        EXPECT_FALSE(ring->gameObject().activeSelf());
        EXPECT_FALSE(hud->loadingInteraction);
    }
    // The scale is set through a static call, so it is put back here rather than left at 0 after
    // the paused case.
    engine::Time::setTimeScale(1.f);
}

// The name becomes the last part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingActionRing,
                         ::testing::Values(RingCase{"Held", -1, -1, 1.f, true},
                                           RingCase{"SecondStartIgnored", 3.0, -1, 1.f, true},
                                           RingCase{"LookedAway", -1, 3.0, 1.f, false},
                                           RingCase{"Paused", -1, -1, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Race countdown ----------------------------------------------------------------------

TEST_F(HudTest, CountdownShowsNinetyCountsToZeroAndLosesTheRace) {
    hud->StartChallenge();
    EXPECT_TRUE(countDown->gameObject().activeSelf());
    EXPECT_EQ(countDown->text, "90");
    world.Advance(45.0);
    EXPECT_EQ(countDown->text, "45");
    EXPECT_EQ(lost, 0);
    // 45 + 44.9 = 89.9 s, just short of the end. The next 0.2 s carries it to 90.1 s, so the loss
    // is pinned to the 90 s mark.
    world.Advance(44.9);
    EXPECT_EQ(lost, 0);
    world.Advance(0.2);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(countDown->text, "00");
    EXPECT_FALSE(countDown->gameObject().activeSelf());
    // More time after the end shows that the loss is reported once and not on each later frame.
    world.Advance(5.0);
    EXPECT_EQ(lost, 1);
}

TEST_F(HudTest, WinningOrHidingTheHudStopsTheCountdown) {
    hud->StartChallenge();
    world.Advance(10.0);
    hud->FinishChallenge(true);
    EXPECT_FALSE(countDown->gameObject().activeSelf());
    hud->StartChallenge();
    world.Advance(10.0);
    hud->HideGameUI();
    EXPECT_FALSE(countDown->gameObject().activeSelf());
    // Each countdown was stopped with 80 s left, so 100 s is long enough for one that was still
    // running to report a loss.
    world.Advance(100.0);
    EXPECT_EQ(lost, 0);
}

TEST(HudFormats, CountDownAndDistanceTexts) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are rounded to the nearest whole number and padded to two digits: 89.6 gives 90, 9.4
    // gives 09 and 0.5 goes up to 01. A tiny negative rest must not print a minus sign, and 120
    // keeps its three digits.
    for (const Case& c : {Case{90.f, "90"}, Case{89.6f, "90"}, Case{9.4f, "09"}, Case{0.5f, "01"},
                          Case{0.f, "00"}, Case{-0.0001f, "00"}, Case{120.f, "120"}})
        EXPECT_EQ(GameUIManager::CountDownText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(GameUIManager::DistanceText(12.34f), "12.3m");
    EXPECT_EQ(GameUIManager::DistanceText(0.f), "0.0m");
}

// ---- Joystick ----------------------------------------------------------------------------

TEST(JoystickRange, KnobStaysInsideTheSquare) {
    struct Case {
        Vec2 pointer;
        int range;
        Vec3 offset;
    };
    const Vec3 start{500.f, 300.f, 0.f};
    // Each axis is limited by itself. In the first case 750 - 500 = 250 is cut to 100 while 340 -
    // 300 = 40 stays. In the third, -10.9 becomes -10, where rounding down would give -11.
    for (const Case& c : {
             Case{{750.f, 340.f}, 100, {100.f, 40.f, 0.f}},    // 250 right, 40 up
             Case{{250.f, 0.f}, 100, {-100.f, -100.f, 0.f}},   // beyond on both axes
             Case{{510.9f, 289.1f}, 100, {10.f, -10.f, 0.f}},  // cut toward zero
             Case{{500.f, 300.f}, 100, {0.f, 0.f, 0.f}},
             Case{{600.f, 400.f}, 50, {50.f, 50.f, 0.f}},
             Case{{600.f, 400.f}, -5, {0.f, 0.f, 0.f}},        // a negative range is no travel
         }) {
        const Vec3 got = Joystick::KnobOffset(start, c.pointer, c.range);
        EXPECT_EQ(got, c.offset) << c.pointer.x << "," << c.pointer.y << " range " << c.range;
    }
}

TEST_F(HudTest, JoystickDragReleaseAndReset) {
    // The content starts hidden, and the joystick needs an active parent for its Start to run.
    hud->ShowGameUI();
    auto& knob = Child(*joystickFrame, "Knob");
    // An off-centre place tells the two resets apart: release returns the knob to where it
    // started, Initialize moves it to the centre.
    knob.transform().localPosition = {5.f, 5.f, 0.f};
    auto& stick = knob.AddComponent<Joystick>();
    Frames(1);  // Start takes the start position
    const Vec3 start = knob.transform().position();
    const Vec2 at{start.x, start.y};
    const Vec2 to{start.x + 250.f, start.y + 40.f};
    stick.OnPointerDown({at, at, {}});
    stick.OnDrag({to, at, to - at});
    // With the default range the 250 to the right is cut to 100, while the 40 up is kept.
    EXPECT_EQ(knob.transform().position(), (start + Vec3{100.f, 40.f, 0.f}));
    stick.OnPointerUp({to, at, {}});
    EXPECT_EQ(knob.transform().position(), start);
    hud->Initialize();  // resets the knob to the centre of its frame
    EXPECT_EQ(knob.transform().localPosition, (Vec3{0.f, 0.f, 0.f}));
}

// ---- Settings, skip button, trace --------------------------------------------------------

TEST_F(HudTest, OpacityAndJoystickSizeFollowTheSettings) {
    gm->interfaceTransparency = 0.3f;
    hud->OnUpdateInterface();
    // Opacity is one minus the transparency setting, 1 - 0.3 = 0.7, and the hints button has a
    // group of its own that must follow.
    EXPECT_FLOAT_EQ(hud->interfaceGroup->alpha, 0.7f);
    EXPECT_FLOAT_EQ(hud->hintsButton->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.7f);
    gm->joystick_size = 0.75f;
    hud->UpdateJoystickSize();
    const Vec2 size = joystickFrame->GetComponent<engine::ui::Image>()->size;
    EXPECT_FLOAT_EQ(size.x, 225.f);
    EXPECT_FLOAT_EQ(size.y, 150.f);
    // Scaling the last size again would give 225 * 0.75 = 168.75.
    hud->UpdateJoystickSize();  // from the design size, not from the last one
    EXPECT_FLOAT_EQ(joystickFrame->GetComponent<engine::ui::Image>()->size.x, 225.f);
}

TEST_F(HudTest, SkipButtonIsNeverShownOnceTheGameIsCompleted) {
    gm->gameCompleted = true;
    hud->ShowSkipButton();
    EXPECT_FALSE(hud->skipIntroButton->gameObject().activeSelf());
    // The same call now shows the button, which proves that the completed flag alone held it back.
    gm->gameCompleted = false;
    hud->ShowSkipButton();
    EXPECT_TRUE(hud->skipIntroButton->gameObject().activeSelf());
}

TEST_F(HudTest, ButtonsTraceWhenThePlayerCanSeeThemChange) {
    gm->tutorialEnabled = false;
    hud->Initialize();  // content shown: crawl and hints become visible, drop goes off
    Frames(1);
    auto lines = UiLines();
    // Drop adds no line: it was active under hidden content and went off before it could be seen,
    // so its visibility never changed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["key"], "crawl_clickbutton");
    EXPECT_EQ(lines[0]["shown"], true);
    EXPECT_EQ(lines[1]["key"], "hints_clickopen");
    hud->HideGameUI();
    Frames(1);
    lines = UiLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2]["key"], "crawl_clickbutton");
    EXPECT_EQ(lines[2]["shown"], false);
    Frames(3);
    EXPECT_EQ(UiLines().size(), 4u);  // no repeats while nothing changes
}

// ---- Rewarded-ad availability poll -----------------------------------------------------

class FakeAds : public liveops::IAdsManager {
public:
    // The one answer the tests change; the poll reads it to decide whether the button can be
    // pressed.
    bool rv = false;
    int DisplayedIVAmount() const override { return 0; }
    int DisplayedRVAmount() const override { return 0; }
    int DisplayedAOAAmount() const override { return 0; }
    int ElapsedTimeWithoutDisplayingAds() const override { return 0; }
    bool Initialized() const override { return true; }
    bool IsAOALoaded() const override { return false; }
    bool IsIVLoaded() const override { return false; }
    bool IsRVLoaded() const override { return rv; }
};

TEST_F(HudTest, RefillButtonFollowsRewardedAvailabilityWithinOneSecond) {
    struct Case {
        double loadAt;  // seconds after the button is enabled
    };
    // The load times fall at different points of the poll's one-second cycle, so the result cannot
    // depend on a lucky moment.
    for (const Case& c : {Case{0.2}, Case{0.5}, Case{0.99}, Case{2.0}}) {
        FakeAds ads;
        auto& go = GameObject::Create("Refill");
        go.SetActive(false);
        auto& button = go.AddComponent<Button>();
        auto& poll = go.AddComponent<game::CheckVideoAvailableBehaviour>();
        poll.adsManager = &ads;
        go.SetActive(true);
        // The button is off as soon as its object is enabled, before any frame has run.
        EXPECT_FALSE(button.interactable);
        world.Advance(c.loadAt);
        EXPECT_FALSE(button.interactable) << c.loadAt;
        ads.rv = true;
        // One full interval plus a frame covers the worst case, where a poll ran just before the
        // ad loaded.
        world.Advance(1.0 + 1.0 / 60.0);
        EXPECT_TRUE(button.interactable) << c.loadAt;
        ads.rv = false;
        world.Advance(1.0 + 1.0 / 60.0);
        EXPECT_FALSE(button.interactable) << c.loadAt;
        go.SetActive(false);  // the poll stops with its object
        ads.rv = true;
        world.Advance(2.0);
        EXPECT_FALSE(button.interactable);
        // The poll was given the address of ads, which ends with this pass of the loop, so its
        // object is destroyed first and a frame is run.
        engine::Destroy(go);
        Frames(1);
    }
}

TEST_F(HudTest, RefillButtonStaysOffWithoutAnAdServiceAndWhilePaused) {
    FakeAds ads;
    auto& go = GameObject::Create("Refill");
    go.SetActive(false);
    auto& button = go.AddComponent<Button>();
    auto& poll = go.AddComponent<game::CheckVideoAvailableBehaviour>();
    go.SetActive(true);
    world.Advance(2.0);
    EXPECT_FALSE(button.interactable);  // no ad service bound
    // The service is bound after the poll has started, so the final check also shows that a late
    // one is picked up.
    poll.adsManager = &ads;
    engine::Time::setTimeScale(0.f);
    ads.rv = true;
    world.Advance(3.0);
    EXPECT_FALSE(button.interactable);  // game-time poll holds while paused
    engine::Time::setTimeScale(1.f);
    world.Advance(1.1);
    EXPECT_TRUE(button.interactable);
}

}  // namespace

namespace {

TEST_F(HudTest, AnUnsetLinkLogsItsNameOnceAndDoesNothing) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // returns.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // The repeated call must add no second warning, while the other link still gets its own, so
    // the once-only rule holds per link.
    hud->OnShowMapSelectionUI();
    hud->OnShowMapSelectionUI();
    hud->OnCloseMapSelectionUI();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(warnings, (std::vector<std::string>{"GameUIManager: HUD link showMapWindow is not set",
                                                  "GameUIManager: HUD link closeMapWindow is not set"}));
}

}  // namespace
