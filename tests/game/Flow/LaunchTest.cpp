// From launch to the menu: the splash always leaves, the menu shows the version, Play
// starts a run from any time scale.
#include <gtest/gtest.h>

#include <fstream>

#include "Flow/FirstMenuController.h"
#include "Flow/GameManager.h"
#include "Flow/LogoBehaviour.h"
#include "Flow/TransitionManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "support/GameRun.h"

using testsupport::GameRun;

namespace {

// A copy of the assets whose splash film is missing.
std::string AssetsWithoutTheFilm() {
    auto dir = testsupport::FreshDataDir() / "assets";
    std::filesystem::copy(app::DefaultAssetsDir(), dir, std::filesystem::copy_options::recursive);
    auto file = dir / "scenes" / "00-Splash.json";
    nlohmann::json scene;
    std::ifstream(file) >> scene;
    for (auto& object : scene["objects"])
        if (object["id"] == "logo") object["components"][0]["fields"] = {{"file", {{"asset", "video/missing.mp4"}}}};
    std::ofstream(file) << scene.dump(2);
    return dir.string();
}

TEST(Launch, SplashFilmThenConfigurationThenMenuWithTheVersion) {
    GameRun run;
    ASSERT_TRUE(run.UntilScene(2, 10));
    auto analytics = run.Lines("analytics");
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.front()["name"], "Screen_Splash");
    auto* menu = game::FirstMenuController::instance.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->versionText->text, "V " NIVALOR_VERSION);
    // The splash leaves through a 0.05-s fade to the configuration scene.
    auto fades = run.Lines("fade");
    EXPECT_EQ(fades.front()["scene"], 1);
    EXPECT_EQ(fades.front()["duration"], 0.05);
}

TEST(Launch, SplashLeavesEvenWhenTheFilmCannotPlay) {
    const std::string assets = AssetsWithoutTheFilm();
    {
        GameRun run(app::Script{}, testsupport::FreshDataDir(), assets);
        ASSERT_TRUE(run.UntilScene(2, 5));
        bool warned = false;
        for (const auto& l : run.Lines("log"))
            warned |= l["text"].get<std::string>().rfind("[VideoPlayer] Play Movie Error: ", 0) == 0;
        EXPECT_TRUE(warned);
        for (const auto& l : run.Lines("analytics")) EXPECT_NE(l["name"], "Screen_Splash");
    }
    std::filesystem::remove_all(std::filesystem::path(assets).parent_path());
}

TEST(Launch, ADevelopmentStartGoesThroughTheSplashStraightToTheMenu) {
    // Started in the configuration scene: the game manager finds no fade manager and
    // loads the splash, which then finds the game manager and fades to the menu.
    GameRun run(app::Script{}, testsupport::FreshDataDir(), {}, 1);
    ASSERT_TRUE(run.UntilScene(2, 20));
    std::vector<int> order;
    for (const auto& l : run.Lines("scene_loaded")) order.push_back(l["index"]);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
    auto fadeOut = run.Lines("fade").front();
    EXPECT_EQ(fadeOut["scene"], 2);
    const double fadeEnd = fadeOut["t"].get<double>() + 0.05;
    EXPECT_NEAR(run.Lines("scene_loaded").back()["t"].get<double>() - fadeEnd, 8.0, 0.1);
}

TEST(Launch, ASecondSplashKeepsOneFadeManagerAndOneGameManager) {
    GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    auto* tm = game::TransitionManager::instance.get();
    run.world().LoadScene(0);
    ASSERT_TRUE(run.UntilScene(0));
    run.Frames(2);
    EXPECT_EQ(game::TransitionManager::instance.get(), tm);
    EXPECT_EQ(run.world().FindAll<game::TransitionManager>().size(), 1u);
    EXPECT_EQ(run.world().FindAll<game::GameManager>().size(), 1u);
}

TEST(Launch, PlayResetsTheTimeScaleAndStartsARun) {
    GameRun run;
    ASSERT_TRUE(run.UntilScene(2));
    run.Seconds(0.1);
    engine::Time::setTimeScale(0.f);
    game::FirstMenuController::instance->OnLoadGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(game::GameManager::instance->gameStarted);
    EXPECT_EQ(run.Lines("analytics").back()["name"], "Screen_Gameplay");
    ASSERT_TRUE(run.UntilScene(3, 10));
}

}  // namespace
