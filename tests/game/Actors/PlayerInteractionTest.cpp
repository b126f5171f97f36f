// The interaction ray's HUD side over the real HUD: hold-to-act rings end in exactly one of
// completion or cancellation on their prop, the secondary action runs once per new target,
// the complete button needs a loaded advert; and the screenshot name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/PlayerInteraction.h"
#include "Flow/GameUIManager.h"
#include "Flow/TransitionManager.h"
#include "World/HoldToActTarget.h"
#include "World/InteractableItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "support/GameRun.h"

namespace {

// A prop that is both an interactable item and a hold-to-act target. It writes down each end it is
// told of, in order, so a missing or a doubled one shows up in the list.
class RingProp : public game::InteractableItem, public game::HoldToActTarget {
public:
    std::vector<std::string> heard;
    int secondary = 0;
    void InteractionAfterLoading() override { heard.push_back("completed"); }
    void InteractActionCancelled() override { heard.push_back("cancelled"); }
    void SecondaryInteract() override { ++secondary; }
};

class Ray : public ::testing::Test {
protected:
    testsupport::GameRun run;
    game::PlayerInteraction* ray = nullptr;
    game::GameUIManager* hud = nullptr;
    // Plays the game through scene 2 into scene 4 to get the real HUD. Each stage is asserted,
    // because the later lines use what it leaves behind.
    void SetUp() override {
        ASSERT_TRUE(run.UntilScene(2));
        game::TransitionManager::instance->FadeOut(4, 0.1f);
        ASSERT_TRUE(run.UntilScene(4));
        hud = game::GameUIManager::instance.get();
        ASSERT_NE(hud, nullptr);
        ray = &run.world().CreateGameObject("Ray").AddComponent<game::PlayerInteraction>();
        ray->canInteract = false;  // no ray cast: the test sets the target
    }
    RingProp& Prop(const char* name) { return run.world().CreateGameObject(name).AddComponent<RingProp>(); }
    // Takes the place of the ray: it writes the target fields and runs one update. With null the
    // old item stays in currentInteractionItem, and only the two flags say that nothing is looked
    // at.
    void LookAt(RingProp* prop) {
        ray->canInteract = prop != nullptr;
        ray->hasInteraction = prop != nullptr;
        if (prop) ray->currentInteractionItem = prop;
        ray->UpdateInteraction();
    }
    // Asks about the whole hierarchy, so a button under a hidden parent counts as not shown. A
    // missing button does too.
    bool Shown(engine::ui::Button* b) { return b && b->gameObject().activeInHierarchy(); }
};

TEST_F(Ray, EveryRingPropHearsExactlyOneEnd) {
    auto& first = Prop("Horse");
    auto& second = Prop("Barrier");
    LookAt(&first);
    hud->StartLoadingAction();
    // No update without a target lies between the two, so the change of target alone must cancel
    // the first ring.
    LookAt(&second);  // straight from one ring prop to another
    EXPECT_EQ(first.heard, (std::vector<std::string>{"cancelled"}));
    EXPECT_FALSE(hud->loadingInteraction);

    hud->StartLoadingAction();
    LookAt(nullptr);  // looking away
    EXPECT_EQ(second.heard, (std::vector<std::string>{"cancelled"}));
    EXPECT_FALSE(hud->loadingInteraction);

    LookAt(&first);
    hud->StartLoadingAction();
    ray->OnActionLoaded();
    // The earlier cancellation is still in the list. The second ring adds only its completion,
    // with no cancellation after it.
    EXPECT_EQ(first.heard, (std::vector<std::string>{"cancelled", "completed"}));
}

TEST_F(Ray, SecondaryActionOncePerNewTargetAndNoCompleteButtonWithoutAnAdvert) {
    auto& bike = Prop("Motorbike");
    bike.hasOtherInteraction = true;
    bike.canCompleteWithRV = true;
    LookAt(&bike);
    LookAt(&bike);
    LookAt(&bike);
    // Three updates on the same prop count as one new target. Looking away and back, as below,
    // makes it new again.
    EXPECT_EQ(bike.secondary, 1);
    EXPECT_TRUE(Shown(hud->interactButton.get()));
    // The prop allows completion, so the button stays hidden only because no advert is loaded.
    EXPECT_FALSE(Shown(hud->completeInteractButton.get()));
    LookAt(nullptr);
    EXPECT_FALSE(Shown(hud->interactButton.get()));
    LookAt(&bike);
    EXPECT_EQ(bike.secondary, 2);
}

TEST(Screenshot, NameKeepsOnlySafeCharactersOfTheStamp) {
    using game::PlayerInteraction;
    EXPECT_EQ(PlayerInteraction::CaptureFileName("2026-12-26_18-04-59"), "nivalor_2026-12-26_18-04-59.png");
    // Dots, slashes, the space and the colon are dropped, which leaves the digits 26121804 and no
    // way to name another folder.
    EXPECT_EQ(PlayerInteraction::CaptureFileName("../26/12 18:04"), "nivalor_26121804.png");
    const std::string stamp = PlayerInteraction::LocalStamp();
    // Date and time with separators take 19 characters. The length is asserted first because the
    // checks below index into the stamp.
    ASSERT_EQ(stamp.size(), 19u);
    for (size_t i : {4u, 7u, 13u, 16u}) EXPECT_EQ(stamp[i], '-') << stamp;
    EXPECT_EQ(stamp[10], '_');
}

}  // namespace
