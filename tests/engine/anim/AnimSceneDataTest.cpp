/*
 * Loads the timeline, clip and animator players from JSON written as in a scene file, then reads
 * the typed fields back. All the components sit on one object, so the timeline's signal can refer
 * to a probe beside it. One field is finally dumped again to check the way out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimProbe.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "support/WorldFixture.h"

using nlohmann::json;

namespace {

class AnimSceneData : public testsupport::WorldTest {};

// The players are set up from scene data; the fields load in the scene-file form.
TEST_F(AnimSceneData, FieldsLoadInTheSceneFileForm) {
    auto& go = world.CreateGameObject("Cutscene");
    auto& probe = go.AddComponent<animtest::AnimProbe>();
    // An object reference is "#" and the instance id, so id 7 gives "#7", and the component name
    // picks the probe on that object.
    const json ref = {{"ref", "#" + std::to_string(go.instanceId())}, {"component", "AnimProbe"}};

    auto& timeline = go.AddComponent<engine::TimelinePlayer>();
    // Enums are given by name, and the whole number 2 is accepted for the signal's time.
    ASSERT_TRUE(engine::LoadFields(timeline, json{{"duration", 9.5},
                                                  {"timeUpdateMode", "UnscaledGameTime"},
                                                  {"signals", json::array({{{"time", 2}, {"target", ref}, {"method", "A"}}})}}));
    EXPECT_FLOAT_EQ(timeline.duration, 9.5f);
    EXPECT_EQ(timeline.timeUpdateMode, engine::TimelineUpdateMode::UnscaledGameTime);
    ASSERT_EQ(timeline.signals.size(), 1u);
    // The reference has to resolve to the very probe added above, not merely to some AnimProbe.
    EXPECT_EQ(timeline.signals[0].target.get(), &probe);

    auto& clips = go.AddComponent<engine::ClipPlayer>();
    ASSERT_TRUE(engine::LoadFields(clips, json{{"clips", json::array({{{"name", "OpenDoor"}, {"length", 1.25}}})}}));
    ASSERT_NE(clips.GetClip("OpenDoor"), nullptr);
    EXPECT_FLOAT_EQ(clips.GetClip("OpenDoor")->length, 1.25f);

    auto& animator = go.AddComponent<engine::Animator>();
    ASSERT_TRUE(engine::LoadFields(
        animator, json{{"states", json::array({{{"name", "Run"}, {"length", 0.8}, {"loop", true}}})},
                       {"parameters", json::array({{{"name", "attack"}, {"type", "Trigger"}}})},
                       {"events", json::array({{{"state", "Run"}, {"time", 0.4}, {"method", "Step"}}})}}));
    // The size is asserted before indexing, so a list that failed to load stops the test here.
    ASSERT_EQ(animator.parameters.size(), 1u);
    EXPECT_EQ(animator.parameters[0].type, engine::AnimatorParameterType::Trigger);
    EXPECT_TRUE(animator.states[0].loop);
    // Dumping gives the method back under the name it was loaded with.
    EXPECT_EQ(engine::DumpFields(timeline)["signals"][0]["method"], "A");
}

}  // namespace
