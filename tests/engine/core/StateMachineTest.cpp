/*
 * These tests check the enum state machine: which requests cause a change, in what order its exit
 * and enter actions run, and what it writes to the trace. The fixture's actions write to a
 * journal, while trace lines are read back from the world's trace service, so both outputs can be
 * compared after each request. A request made inside an action is queued and carried out after
 * that action returns, up to a fixed cap on chained changes.
 */
#include "engine/core/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/trace/Trace.h"
#include "support/WorldFixture.h"

namespace sm_test {

enum class Door { Closed, Opening, Open, Closing };
NIVALOR_ENUM(Door, Closed, Opening, Open, Closing)

}  // namespace sm_test

namespace {

using sm_test::Door;

class StateMachineTest : public testsupport::WorldTest {
protected:
    std::vector<std::string> journal;
    // The first two arguments come back as the "component" and "field" of each trace line, and
    // joined by a dot in the warning text.
    engine::StateMachine<Door> door{"DoorBehaviour", "state", Door::Closed};

    void SetUp() override {
        door.onExit = [this](Door s) { journal.push_back("exit " + std::string(engine::EnumName(s))); };
        door.onEnter = [this](Door s) { journal.push_back("enter " + std::string(engine::EnumName(s))); };
    }
    std::vector<std::string> TracedValues() {
        std::vector<std::string> values;
        // Lines are picked by event kind, not by field, so a machine with another field name is
        // included too. Values are JSON dumps: a state name keeps its quotes, as in "\"Open\"",
        // while a flag reads true or false.
        for (const auto& l : world.Service<engine::Trace>().lines())
            if (l["ev"] == "state") values.push_back(l["value"].dump());
        return values;
    }
};

// Each row: the state before, the request, whether it changes, and the actions run.
TEST_F(StateMachineTest, TransitionTable) {
    struct Row {
        Door from, to;
        bool reenter;
        std::vector<std::string> actions;
    };
    const std::vector<Row> rows = {
        {Door::Closed, Door::Opening, false, {"exit Closed", "enter Opening"}},
        {Door::Opening, Door::Open, false, {"exit Opening", "enter Open"}},
        {Door::Open, Door::Open, false, {}},                             // same state: nothing
        {Door::Open, Door::Open, true, {"exit Open", "enter Open"}},  // self-transition when asked
        {Door::Closing, Door::Closed, false, {"exit Closing", "enter Closed"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(engine::EnumName(r.from)) + " -> " + std::string(engine::EnumName(r.to)));
        // The reset comes before the journal and the trace are cleared, so only the effects of the
        // request are compared.
        door.Reset(r.from);
        // The setting stays on the shared machine, so each row has to set it again.
        door.reenterCurrent = r.reenter;
        journal.clear();
        world.Service<engine::Trace>().ClearLines();
        door.Request(r.to);
        EXPECT_EQ(door.current(), r.to);
        EXPECT_EQ(journal, r.actions);
        if (r.actions.empty()) {
            EXPECT_TRUE(TracedValues().empty());
        } else {
            EXPECT_EQ(TracedValues(), std::vector<std::string>{"\"" + std::string(engine::EnumName(r.to)) + "\""});
            // The last line is read only for rows that expect a change, since the trace is empty
            // for the others.
            const auto& line = world.Service<engine::Trace>().lines().back();
            EXPECT_EQ(line["component"], "DoorBehaviour");
            EXPECT_EQ(line["field"], "state");
        }
    }
}

TEST_F(StateMachineTest, ChangeRequestedInsideAnActionIsQueuedUntilItReturns) {
    door.onEnter = [this](Door s) {
        journal.push_back("enter " + std::string(engine::EnumName(s)));
        if (s == Door::Opening) {
            // Were this carried out at once, "exit Opening" would come before the "still Opening"
            // entry below.
            door.Request(Door::Open);
            // Still inside the enter action: the change waits, and is what the machine heads for.
            journal.push_back("still " + std::string(engine::EnumName(door.current())) + ", heading for " +
                              std::string(engine::EnumName(door.requested())));
        }
    };
    door.Request(Door::Opening);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Closed", "enter Opening", "still Opening, heading for Open",
                                                 "exit Opening", "enter Open"}));
    EXPECT_EQ(door.current(), Door::Open);
    EXPECT_EQ(TracedValues(), (std::vector<std::string>{"\"Opening\"", "\"Open\""}));
}

TEST_F(StateMachineTest, RunawayChainStopsAtTheCapWithAWarning) {
    std::vector<std::string> warnings;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // Opening and Open ask for each other for ever.
    door.onEnter = [this](Door s) { door.Request(s == Door::Open ? Door::Opening : Door::Open); };
    // Opening is the first change and Open the second, so even-numbered changes land on Open. The
    // eighth does too, and its enter action then asks for Opening, which is the request the cap
    // drops.
    door.Request(Door::Opening);
    // The sink refers to a local vector, so it is removed before any assertion can leave the
    // function early.
    engine::Log::RemoveSink(sink);

    EXPECT_EQ(TracedValues().size(), size_t(engine::StateMachine<Door>::kMaxChainedChanges));
    EXPECT_EQ(door.current(), Door::Open);  // the eighth change
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("DoorBehaviour.state"), std::string::npos);
    EXPECT_NE(warnings[0].find("Opening dropped"), std::string::npos);

    // The queue is empty afterwards: a later request starts a fresh chain.
    door.onEnter = nullptr;
    door.Request(Door::Closing);
    EXPECT_EQ(door.current(), Door::Closing);
    // With nothing queued, the requested state equals the current one.
    EXPECT_EQ(door.requested(), Door::Closing);
}

TEST_F(StateMachineTest, TraceValueCanShowAFlag) {
    engine::StateMachine<Door> paused{"PauseWindow", "paused", Door::Closed};
    // The hook replaces the state name in the trace: Open is written as true and the other states
    // as false.
    paused.traceValue = [](Door s) { return engine::StateMachine<Door>::TracedValue(s == Door::Open); };
    paused.Request(Door::Open);
    paused.Request(Door::Closed);
    EXPECT_EQ(TracedValues(), (std::vector<std::string>{"true", "false"}));
}

}  // namespace
