/*
 * Checks that a custom event ends up both in the analytics service's own list and in the world's
 * trace. The two services come from the same World, and the frame and time on a record follow that
 * world's steps. A refused event must leave no mark in either place.
 */
#include "engine/analytics/EngineAnalytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace {

TEST(EngineAnalytics, CustomEventIsRecordedAndTracedWithParamsInOrder) {
    engine::World world;
    auto& analytics = world.Service<engine::EngineAnalytics>();
    auto& trace = world.Service<engine::Trace>();
    world.Step();
    world.Step();

    ASSERT_TRUE(analytics.CustomEvent("SolvePuzzle", {{"GameMode", "NORMAL"}, {"PuzzleName", "ACCEDER_BARRIO"}}));
    ASSERT_TRUE(analytics.CustomEvent("DayOver"));
    ASSERT_TRUE(analytics.CustomEvent("Mixed", {{"b", true}, {"i", int64_t{3}}, {"f", 0.5}, {"s", "x"}}));

    ASSERT_EQ(trace.lines().size(), 3u);
    // After two steps the current frame is 1, as the first step is frame 0, and t is 1/60 s
    // rounded to 0.016667. Comparing the dumped text also fixes the order of the keys.
    EXPECT_EQ(trace.lines()[0].dump(),
              R"({"ev":"analytics","t":0.016667,"frame":1,"sink":"engine","name":"SolvePuzzle",)"
              R"("params":{"GameMode":"NORMAL","PuzzleName":"ACCEDER_BARRIO"}})");
    EXPECT_EQ(trace.lines()[1]["params"].dump(), "{}");
    EXPECT_EQ(trace.lines()[2]["params"].dump(), R"({"b":true,"i":3,"f":0.5,"s":"x"})");

    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[0].name, "SolvePuzzle");
    EXPECT_EQ(std::get<std::string>(analytics.events()[0].params[1].second), "ACCEDER_BARRIO");
    EXPECT_EQ(analytics.events()[0].frame, 1);
}

TEST(EngineAnalytics, EventWithoutNameOrWithUnnamedParameterIsRefused) {
    engine::World world;
    auto& analytics = world.Service<engine::EngineAnalytics>();
    EXPECT_FALSE(analytics.CustomEvent(""));
    // One unnamed parameter refuses the whole event, even though the event itself has a name.
    EXPECT_FALSE(analytics.CustomEvent("StartGame", {{"", "NORMAL"}}));
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_TRUE(world.Service<engine::Trace>().lines().empty());
}

}  // namespace
