/*
 * Checks when the two delayed-start components ask for an advert and how they go on after a
 * refusal. Place adds a component to a fresh object, hands it the displayer of its kind and
 * records the time it started, and WatchRefusals notes refusals relative to that time. The tests
 * then advance the world by simulated seconds and compare the recorded times with the expected
 * back-off.
 */
#include "v-liveops-modules/Code/Monetization/Ads/UseCases/ShowIVOnStartDelayed.h"
#include "v-liveops-modules/Code/Monetization/Ads/UseCases/ShowRVOnStartDelayed.h"
#include "v-liveops-modules/Monetization/Ads/AdsRig.h"

namespace {

using ads_test::AdsTest;

class AdsUseCasesTest : public AdsTest {
protected:
    // Seconds after `start` at which the rewarded gate reported a refusal.
    std::vector<double> refusals;
    engine::Subscription refusalSub;
    double start = 0;

    template <class T>
    T& Place(float showAdDelay) {
        engine::GameObject& go = world.CreateGameObject("usecase");
        T& c = go.AddComponent<T>();
        c.showAdDelay = showAdDelay;
        if constexpr (std::is_same_v<T, liveops::ShowRVOnStartDelayed>) c.adsRVDisplayer = rv();
        else c.adsIVDisplayer = iv();
        // The component starts during this step, so `start` is read after it; otherwise the
        // recorded times would not count from the beginning of the wait.
        world.Step();  // starts
        start = world.time().unscaledTime;
        return c;
    }
    // The lambda reads `start` when a refusal arrives, so a test may call this before Place.
    void WatchRefusals(liveops::IAdsDisplayer& d) {
        refusalSub = d.OnDisplayAdAttemptEvent().Subscribe(
            [this](std::string, std::string) { refusals.push_back(world.time().unscaledTime - start); });
    }
};

TEST_F(AdsUseCasesTest, RewardedGateIsAskedWithAGrowingBackOffAndStopsWithItsComponent) {
    BootAndInitialize();  // nothing ever fills
    WatchRefusals(*rv());
    auto& c = Place<liveops::ShowRVOnStartDelayed>(2.f);
    Seconds(12.5);
    ASSERT_EQ(refusals.size(), 4u);
    // The first request comes at showAdDelay plus one second, 2 + 1 = 3, and the later gaps grow
    // by a second: 2, 3, 4. The tolerance is one and a half frames at 60 per second.
    const double expected[] = {3, 5, 8, 12};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(refusals[i], expected[i], 1.5 / 60) << i;
    world.Destroy(c.gameObject());
    Seconds(10);
    EXPECT_EQ(refusals.size(), 4u) << "asked again after its component was destroyed";
}

TEST_F(AdsUseCasesTest, NoStartDelayAsksFirstAfterOneSecond) {
    BootAndInitialize();
    WatchRefusals(*iv());
    Place<liveops::ShowIVOnStartDelayed>(0.f);
    Seconds(1.1);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NEAR(refusals[0], 1.0, 1.5 / 60);
}

TEST_F(AdsUseCasesTest, LoadedRewardedAdvertIsShownAfterThreeSecondsAndItsResultLogged) {
    FillAll();
    BootAndInitialize();
    Place<liveops::ShowRVOnStartDelayed>(2.f);
    Seconds(2.9);
    EXPECT_EQ(manager()->DisplayedRVAmount(), 0);
    Seconds(0.2);
    EXPECT_EQ(manager()->DisplayedRVAmount(), 1);
    Seconds(0.5);
    EXPECT_TRUE(Logged("Result of RV is True"));
}

TEST_F(AdsUseCasesTest, InterstitialRefusedAsTooSoonIsAskedAgainAfterALongerWait) {
    FillAll();
    BootAndInitialize();
    Frames(3);
    (void)iv()->DisplayAd("Default");  // at game time ~1 s: the next one is too soon for 30 s
    Frames(5);
    std::vector<std::string> reasons;
    auto sub = iv()->OnDisplayAdAttemptEvent().Subscribe([&](std::string, std::string r) { reasons.push_back(r); });
    WatchRefusals(*iv());
    auto& c = Place<liveops::ShowIVOnStartDelayed>(2.f);
    c.placementName = "menu";
    Seconds(5.5);
    // The requests fall at 3 and 5 seconds, both inside the 30-second limit, so the one advert
    // displayed is still the one shown by hand above.
    ASSERT_EQ(reasons, (std::vector<std::string>{"TooSoon", "TooSoon"}));
    EXPECT_NEAR(refusals[1] - refusals[0], 2.0, 1.5 / 60);
    EXPECT_EQ(manager()->DisplayedIVAmount(), 1);
}

}  // namespace
