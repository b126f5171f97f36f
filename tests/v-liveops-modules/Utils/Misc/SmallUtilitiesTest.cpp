/*
 * Covers three small helpers: a provider that shares one cancellation token and replaces it after
 * a cancel, a dictionary that copies its entries to and from two parallel lists around
 * serialization, and a component that moves its object to the process scene. The tests share no
 * state with one another.
 */
#include <gtest/gtest.h>

#include "v-liveops-modules/Code/Utils/Cancellation/MainCancellationTokenProvider.h"
#include "v-liveops-modules/Code/Utils/Collections/SerializedDictionary.h"
#include "v-liveops-modules/Code/Utils/Components/KeepAcrossScenesBehaviour.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace {

TEST(MainCancellationTokenProvider, SharesOneTokenUntilItIsCancelled) {
    liveops::MainCancellationTokenProvider provider;
    provider.CancelToken();  // nothing to cancel yet
    engine::CancellationToken first = provider.GetToken();
    EXPECT_TRUE(first.CanBeCanceled());
    int cancelled = 0;
    auto reg = first.Register([&] { ++cancelled; });
    EXPECT_FALSE(provider.GetToken().IsCancellationRequested());

    provider.CancelToken();
    provider.CancelToken();  // a second cancel without GetToken in between does nothing
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(first.IsCancellationRequested());

    engine::CancellationToken second = provider.GetToken();
    EXPECT_FALSE(second.IsCancellationRequested());
    provider.CancelToken();
    EXPECT_TRUE(second.IsCancellationRequested());
    // The callback was registered on the first token, so cancelling the second one leaves the
    // count at 1.
    EXPECT_EQ(cancelled, 1);
}

TEST(SerializedDictionary, RoundTripsThroughItsListsUpToTheShorterOne) {
    liveops::SerializedDictionary<std::string, int> d;
    d["a"] = 1;
    d["b"] = 2;
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keyData, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.valueData, (std::vector<int>{1, 2}));

    // The pairs read are x=10, y=20 and x=30. The old entries a and b have to be dropped as well,
    // or the size would be 4.
    d.keyData = {"x", "y", "x", "z"};
    d.valueData = {10, 20, 30};
    d.OnAfterDeserialize();
    EXPECT_EQ(d.size(), 2u);  // z has no value; the repeated x keeps the last one
    EXPECT_EQ(d.at("x"), 30);
    EXPECT_EQ(d.at("y"), 20);
}

class KeepAcrossScenes : public testsupport::WorldTest {};

TEST_F(KeepAcrossScenes, MovesItsObjectToTheProcessScene) {
    engine::GameObject& go = world.CreateGameObject("kept");
    go.AddComponent<liveops::KeepAcrossScenesBehaviour>();
    // A frame passes before the scene is checked, so the move may happen in a start-up callback
    // and need not be done inside AddComponent.
    Frames(1);
    EXPECT_EQ(go.scene(), &world.processScene());
}

}  // namespace
