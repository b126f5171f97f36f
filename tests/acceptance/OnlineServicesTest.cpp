// The online services over a whole run: the driver script fills the test ad network and
// plays into a level; the splash's event must be in the cloud analytics file, and the
// HUD's refill-by-video button, once shown, interactable within 1 s.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Flow/GameUIManager.h"
#include "app/HeadlessScript.h"
#include "engine/ui/Button.h"
#include "support/GameRun.h"

namespace {

TEST(OnlineServices, FillSplashEventAndRewardedButtonWithinASecond) {
    const app::Script script = app::LoadScript(std::string(NIVALOR_TEST_SCRIPTS) + "/online_services.txt");
    ASSERT_TRUE(script.ok()) << (script.errors.empty() ? "" : script.errors[0].ToString());
    testsupport::GameRun run(script);
    std::string error;
    ASSERT_EQ(run.session().Run(script, &error), 0) << error;  // the script ends in the level
    ASSERT_EQ(run.world().loadedScene()->buildIndex(), 3);

    bool splash = false;
    std::ifstream analytics(run.dataDir() / "cloud" / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);)
        splash = splash || nlohmann::json::parse(line)["name"] == "Screen_Splash";
    EXPECT_TRUE(splash);

    auto* hud = game::GameUIManager::instance.get();
    ASSERT_NE(hud, nullptr);
    engine::ui::Button* button = hud->rechargeWeaponVideoButton.get();
    ASSERT_NE(button, nullptr);
    hud->OnShowRechargeVideoButton();
    const double shownAt = run.Now();
    EXPECT_TRUE(run.StepUntil([&] { return button->interactable; }, 1.0));
    EXPECT_LE(run.Now() - shownAt, 1.0);
}

}  // namespace
