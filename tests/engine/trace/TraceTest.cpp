/*
 * Checks the trace by emitting lines into the Trace service of a fresh World and comparing them as
 * JSON. A line takes its time and frame from the world, is kept in order, written to the file if
 * one is open, and handed to subscribers of lineEmitted. The LogSink tests attach a sink that
 * turns log calls into "log" lines in that same list: main-thread calls land at once, worker calls
 * when a frame is stepped.
 */
#include "engine/trace/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/trace/LogSink.h"

namespace {

using engine::Trace;
using Json = nlohmann::ordered_json;

// ordered_json keeps insertion order, so comparing the returned vector checks the order of the
// fields as well as their names.
std::vector<std::string> Keys(const Json& line) {
    std::vector<std::string> keys;
    for (auto& [k, v] : line.items()) keys.push_back(k);
    return keys;
}

std::vector<std::string> Kinds(const Trace& trace) {
    std::vector<std::string> kinds;
    for (const Json& line : trace.lines()) kinds.push_back(line["ev"].get<std::string>());
    return kinds;
}

TEST(Trace, LineStartsWithEvTimeAndFrameThenFieldsInGivenOrder) {
    engine::World world;
    Trace& trace = world.Service<Trace>();
    // Emitted from inside frames: t is the unscaled time at the frame's start.
    int hook = world.AddPhaseHook(engine::Phase::Input, [&] { trace.Emit("tick", {{"zeta", 1}, {"alpha", "a"}}); });
    // Runs frames 0 to 12 with one "tick" each, so the index of a line equals its frame number in
    // the loop below.
    for (int i = 0; i < 13; ++i) world.Step();
    // Removed before the next Step, or frame 13 would add another "tick" line.
    world.RemovePhaseHook(hook);

    ASSERT_EQ(trace.lines().size(), 13u);
    for (int frame = 0; frame < 13; ++frame) {
        const Json& line = trace.lines()[frame];
        EXPECT_EQ(Keys(line), (std::vector<std::string>{"ev", "t", "frame", "zeta", "alpha"}));
        EXPECT_EQ(line["frame"].get<int64_t>(), frame);
        // frame × dt rounded to the microsecond, so it reads 0.016667, not 0.016666666666666666.
        EXPECT_EQ(line["t"].get<double>(), std::round(frame * world.time().dt * 1e6) / 1e6);
        // Counts the digits after the point in the printed form: "0.016667" has 8 characters with
        // the point at index 1, so 8 - 1 - 1 = 6.
        const std::string t = line["t"].dump();
        EXPECT_LE(t.size() - t.find('.') - 1, 6u) << t;
    }
    // Time scale does not touch t: it is unscaled.
    engine::Time::setTimeScale(0.f);
    world.Step();
    trace.Emit("later");
    // Between frames, lines belong to the frame last run.
    EXPECT_EQ(trace.lines().back()["frame"].get<int64_t>(), 13);
    EXPECT_EQ(trace.lines().back()["t"].get<double>(), 0.216667);  // 13 / 60 to the microsecond
}

TEST(Trace, FieldsThatClashWithTheHeaderAreDroppedAndNonObjectsKeptUnderValue) {
    engine::World world;
    Trace& trace = world.Service<Trace>();
    // Two steps leave frame 1 as the last one run, which gives the frame and the t of 1/60 in the
    // expected line.
    world.Step();
    world.Step();
    trace.Emit("x", {{"t", 99}, {"frame", 99}, {"ev", "y"}, {"kept", true}});
    const Json& line = trace.lines().at(0);
    EXPECT_EQ(line.dump(), R"({"ev":"x","t":0.016667,"frame":1,"kept":true})");
    trace.Emit("y", Json::array({1, 2}));
    EXPECT_EQ(trace.lines().back()["value"], Json::array({1, 2}));
}

TEST(Trace, FileGetsTraceStartFirstAndEveryLineFlushedAtOnce) {
    engine::World world;
    Trace& trace = world.Service<Trace>();
    // The process id keeps test processes that run at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("nivalor_trace_" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(trace.Open(path.string()));
    trace.Start(42, 1.0 / 60.0, "0.1.0");
    // The float 0.1f widened to double would print as 0.10000000149011612. The expected text has
    // 0.1, so coordinates must go through a shortest-form conversion.
    trace.Sound("rod_pain", engine::Vec3{0.1f, 2.f, -3.5f});
    trace.Sound("grab_item", std::nullopt);
    trace.Music("Menu", "start");

    // Read while the trace is still open: nothing may be waiting in a buffer.
    std::ifstream in(path);
    std::vector<std::string> text;
    for (std::string l; std::getline(in, l);) text.push_back(l);
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[0], R"({"ev":"trace_start","t":0.0,"frame":0,"version":"0.1.0","seed":42,"dt":0.016666666666666666})");
    EXPECT_EQ(text[1], R"({"ev":"sound","t":0.0,"frame":0,"group":"rod_pain","at":[0.1,2.0,-3.5]})");
    EXPECT_EQ(text[2], R"({"ev":"sound","t":0.0,"frame":0,"group":"grab_item","at":null})");
    EXPECT_EQ(text[3], R"({"ev":"music","t":0.0,"frame":0,"playlist":"Menu","action":"start"})");
    trace.Close();
    std::filesystem::remove(path);

    EXPECT_FALSE(trace.Open("/nonexistent-dir/for/sure/trace.jsonl"));
    EXPECT_FALSE(trace.isOpen());
}

TEST(Trace, LineEventIsRaisedForEveryLineWithTheWholeLine) {
    engine::World world;
    Trace& trace = world.Service<Trace>();
    std::vector<std::string> seen;
    auto sub = trace.lineEmitted.Subscribe([&](const Json& line) { seen.push_back(line.dump()); });
    trace.Emit("ui", {{"key", "pause"}, {"shown", true}});
    trace.MusicFade("Game", 0.5f, 1.f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], R"({"ev":"ui","t":0.0,"frame":0,"key":"pause","shown":true})");
    EXPECT_EQ(seen[1], R"({"ev":"music","t":0.0,"frame":0,"playlist":"Game","action":"fade","target":0.5,"seconds":1.0})");
}

TEST(TraceLogSink, MainThreadLinesKeepTheirPlaceAndWorkerLinesArriveAtTheFrameEnd) {
    engine::World world;
    Trace& trace = world.Service<Trace>();
    engine::LogSink sink(trace);

    trace.Emit("a");
    engine::Log::Warning("between a and b");
    trace.Emit("b");
    ASSERT_EQ(Kinds(trace), (std::vector<std::string>{"a", "log", "b"}));
    EXPECT_EQ(trace.lines()[1]["level"], "warning");
    EXPECT_EQ(trace.lines()[1]["text"], "between a and b");

    std::thread worker([] { engine::Log::Error("from a worker"); });
    // Joined before Step so that the worker's message is already waiting when the frame ends;
    // otherwise the count of 4 would depend on timing.
    worker.join();
    world.Step();
    ASSERT_EQ(trace.lines().size(), 4u);
    EXPECT_EQ(trace.lines()[3]["text"], "from a worker");
    EXPECT_EQ(trace.lines()[3]["frame"], 0);
}

// The trace takes every level by its name and every text as written; a sink with a
// lowest level drops only the levels below it.
TEST(TraceLogSink, KeepsEveryLevelAndTextAsWritten) {
    const std::pair<engine::LogLevel, const char*> levels[] = {{engine::LogLevel::Debug, "debug"},
                                                               {engine::LogLevel::Info, "info"},
                                                               {engine::LogLevel::Warning, "warning"},
                                                               {engine::LogLevel::Error, "error"}};
    engine::World world;
    Trace& trace = world.Service<Trace>();
    {
        // The block ends this sink before the next one is made. Two live sinks would both record
        // the second batch and break the count of 4 + 3 = 7 lines.
        engine::LogSink sink(trace);
        for (const auto& [level, name] : levels) engine::Log::Write(level, std::string("<color=white>") + name + "</color>");
    }
    {
        engine::LogSink sink(trace, engine::LogLevel::Info);
        for (const auto& [level, name] : levels) engine::Log::Write(level, name);
    }
    world.Step();
    ASSERT_EQ(trace.lines().size(), 7u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(trace.lines()[i]["level"], levels[i].second);
        EXPECT_EQ(trace.lines()[i]["text"], std::string("<color=white>") + levels[i].second + "</color>");
    }
    for (size_t i = 4; i < 7; ++i) EXPECT_EQ(trace.lines()[i]["level"], levels[i - 3].second);
}

// The listener answers a line with a warning, which the sink turns into another line, which raises
// the event again. So the trace must not hold a lock that logging needs while it calls listeners,
// nor flush until no message is left, since there is always one more.
TEST(TraceLogSink, AListenerThatLogsDoesNotDeadlockOrLoopForever) {
    engine::World world;
    Trace& trace = world.Service<Trace>();
    engine::LogSink sink(trace, engine::LogLevel::Warning);
    auto sub = trace.lineEmitted.Subscribe([](const Json& line) { engine::Log::Warning("saw " + line["ev"].get<std::string>()); });
    engine::Log::Debug("below the sink's level");
    trace.Emit("ping");
    world.Step();  // flushes a bounded number of rounds of "saw log", then the frame ends
    ASSERT_GE(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines()[0]["ev"], "ping");
    EXPECT_EQ(trace.lines()[1]["text"], "saw ping");
    EXPECT_LT(trace.lines().size(), 20u);
}

// The comparison is exact on purpose: 0.1f simply widened is 0.10000000149011612 and would not
// equal 0.1. -3.25 has an exact binary form, and 1e-7f covers a very small number.
TEST(Trace, NumberShowsFloatsByTheirShortestForm) {
    EXPECT_EQ(Trace::Number(0.1f), 0.1);
    EXPECT_EQ(Trace::Number(-3.25f), -3.25);
    EXPECT_EQ(Trace::Number(1e-7f), 1e-7);
}

}  // namespace
