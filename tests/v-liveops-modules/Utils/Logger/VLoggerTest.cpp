/*
 * Checks the rich-text tag helpers and the logger component by comparing the exact text they
 * produce. The fixture registers a sink with the engine log that copies each line into a vector,
 * then puts a VLogger on a new object. A test sets the colour table, logs something and reads
 * level and text back from the vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "v-liveops-modules/Code/Utils/Extensions/StringExtension.h"
#include "v-liveops-modules/Code/Utils/Logger/VLogger.h"
#include "engine/core/Log.h"
#include "support/WorldFixture.h"

namespace {

using liveops::LoggerColor;
using liveops::VLogger;

struct Line {
    engine::LogLevel level;
    // An owned copy, because the sink is handed a string_view that need not outlive the call.
    std::string text;
};

class VLoggerTest : public testsupport::WorldTest {
protected:
    std::vector<Line> lines;
    int sink = 0;
    VLogger* logger = nullptr;
    void SetUp() override {
        sink = engine::Log::AddSink([this](engine::LogLevel l, std::string_view t) { lines.push_back({l, std::string(t)}); });
        logger = &world.CreateGameObject("logger").AddComponent<VLogger>();
    }
    // The sink holds a pointer to this fixture, so it has to go before the fixture is destroyed; a
    // later log line would otherwise be pushed into a dead vector.
    void TearDown() override { engine::Log::RemoveSink(sink); }
};

TEST(StringExtension, WrapsInRichTextTags) {
    EXPECT_EQ(liveops::StringExtension::Bold("x"), "<b>x</b>");
    EXPECT_EQ(liveops::StringExtension::Italic("x"), "<i>x</i>");
    EXPECT_EQ(liveops::StringExtension::Color("x", "#FF0000"), "<color=#FF0000>x</color>");
    EXPECT_EQ(liveops::StringExtension::Size("x", 12), "<size=12>x</size>");
}

TEST_F(VLoggerTest, WritesColouredAndTitledLinesWithTheTitleBoldInnermost) {
    logger->colors = {{LoggerColor::BLUE, {0.f, 0.f, 1.f, 1.f}}};
    logger->Log("hello", LoggerColor::BLUE);
    logger->LogWithTitle("CLOUD", "ready", LoggerColor::BLUE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Debug);
    EXPECT_EQ(lines[0].text, "<color=#0000FF>hello</color>");
    // The title is wrapped in bold, then size 12, then colour. The separator stays outside the
    // tags and the message gets a colour tag of its own.
    EXPECT_EQ(lines[1].text, "<color=#0000FF><size=12><b>CLOUD</b></size></color> : <color=#0000FF>ready</color>");
}

TEST_F(VLoggerTest, ColourTableLookup) {
    logger->colors = {{LoggerColor::YELLOW, {1.f, 0.5f, 0.f, 0.2f}},
                      {LoggerColor::YELLOW, {0.f, 0.f, 0.f, 1.f}},
                      {LoggerColor::RED, {2.f, -1.f, 0.999f, 1.f}}};
    // Channels are scaled to 255: 0.5 gives 127.5, which rounds up to 128 or 80 in hex. For red
    // below, 2 is clamped to FF, -1 to 00, and 0.999 gives 254.7, which rounds to FF.
    EXPECT_EQ(logger->GetColor(LoggerColor::YELLOW), "#FF8000");  // first entry wins, alpha dropped
    EXPECT_EQ(logger->GetColor(LoggerColor::RED), "#FF00FF");     // clamped and rounded
    EXPECT_EQ(logger->GetColor(LoggerColor::GREEN), "white");     // no entry
    logger->colors.clear();
    EXPECT_EQ(logger->GetColor(LoggerColor::YELLOW), "white");
}

TEST_F(VLoggerTest, WarningsAndErrorsArePlainAndADisabledLoggerWritesNothing) {
    // White has an entry here, so the missing tags below are not due to an empty colour table.
    logger->colors = {{LoggerColor::WHITE, {1.f, 1.f, 1.f, 1.f}}};
    logger->LogWarning("careful");
    logger->LogError("broken");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "careful");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].text, "broken");

    // Emptied so that the check below sees only what is written while the logger is disabled.
    lines.clear();
    liveops::IVLogger& api = *logger;
    api.SetEnabled(false);
    EXPECT_FALSE(api.Enabled());
    api.Log("a", LoggerColor::WHITE);
    api.LogWithTitle("T", "b", LoggerColor::WHITE);
    api.LogWarning("c");
    api.LogError("d");
    EXPECT_TRUE(lines.empty());
    api.SetEnabled(true);
    api.Log("e", LoggerColor::WHITE);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
