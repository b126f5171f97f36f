/*
 * Turns script text into typed commands, checks the errors for malformed lines, and compares
 * parsed wait conditions with a JSON trace line. ParseScript returns a Script holding commands and
 * errors, and As unpacks the variant in a command's body so its fields can be checked. The
 * matching test builds its conditions through ParseScript before handing them to Matches, so a
 * parser failure shows up there too. Nothing here executes a command.
 */
#include "app/HeadlessScript.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace app;
using Json = nlohmann::ordered_json;

// std::get throws std::bad_variant_access when the line was parsed as another kind of command, so
// a wrong kind fails the test instead of reading unrelated fields. The reference points into the
// Command, so the Script must outlive it.
template <class T>
const T& As(const Command& c) {
    return std::get<T>(c.body);
}

TEST(HeadlessScript, ParsesEveryCommandWithItsLineNumber) {
    const Script s = ParseScript(R"(# a whole-line comment

wait 1.5
wait-until scene_loaded index=3 name="Level 1"   # trailing comment
wait-until fade dir=in timeout 5
click interact_clickbutton
press PlayButton
slide SoundSlider 0.25
hold interact_clickbutton 2
joystick 0 -1 0.5
look 12.5 -3
key Escape
pref int selected_gamemode 2
pref float music_volume 0.3
pref string language "Español # not a comment"
ads reward rewarded_hint late
screenshot out/menu.png
	quit
)");
    // The streamed message is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(s.ok()) << s.errors[0].ToString();
    // Fatal on a mismatch, because the checks below index up to commands[15].
    ASSERT_EQ(s.commands.size(), 16u);
    std::vector<int> lines;
    for (const Command& c : s.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // The text the trace's `cmd` event shows: as written, without the comment and outer blanks.
    EXPECT_EQ(s.commands[1].text, R"(wait-until scene_loaded index=3 name="Level 1")");
    // Inside quotes a # is text, not the start of a comment. The command's text keeps the quotes,
    // while the parsed value further down has lost them.
    EXPECT_EQ(s.commands[12].text, R"(pref string language "Español # not a comment")");
    EXPECT_EQ(s.commands[15].text, "quit");

    EXPECT_EQ(As<Wait>(s.commands[0]).seconds, 1.5);
    const auto& w1 = As<WaitUntil>(s.commands[1]);
    EXPECT_EQ(w1.event, "scene_loaded");
    ASSERT_EQ(w1.fields.size(), 2u);
    EXPECT_EQ(w1.fields[1].field, "name");
    EXPECT_EQ(w1.fields[1].value, "Level 1");
    EXPECT_EQ(w1.timeout, kDefaultWaitUntilTimeout);
    // After dir=in, the bare word timeout is taken as the keyword with its seconds, not as another
    // FIELD=VALUE pair.
    EXPECT_EQ(As<WaitUntil>(s.commands[2]).timeout, 5.0);
    EXPECT_EQ(As<Click>(s.commands[3]).key, "interact_clickbutton");
    EXPECT_EQ(As<Press>(s.commands[4]).object, "PlayButton");
    EXPECT_EQ(As<Slide>(s.commands[5]).value, 0.25);
    EXPECT_EQ(As<Hold>(s.commands[6]).seconds, 2.0);
    const auto& j = As<Joystick>(s.commands[7]);
    EXPECT_EQ((std::vector<double>{j.x, j.y, j.seconds}), (std::vector<double>{0, -1, 0.5}));
    EXPECT_EQ(As<Look>(s.commands[8]).dy, -3.0);
    EXPECT_EQ(As<Key>(s.commands[9]).name, "Escape");
    // The type word of a pref line selects the alternative stored in value; std::get throws if the
    // parser stored a different one.
    EXPECT_EQ(std::get<int>(As<Pref>(s.commands[10]).value), 2);
    // Needs the f suffix: 0.3 as a double differs from the nearest float, so an exact comparison
    // with it would fail.
    EXPECT_EQ(std::get<float>(As<Pref>(s.commands[11]).value), 0.3f);
    EXPECT_EQ(std::get<std::string>(As<Pref>(s.commands[12]).value), "Español # not a comment");
    const auto& ads = As<Ads>(s.commands[13]);
    EXPECT_EQ(ads.action, "reward");
    EXPECT_EQ(ads.words, (std::vector<std::string>{"rewarded_hint", "late"}));
    EXPECT_EQ(As<Screenshot>(s.commands[14]).file, "out/menu.png");
    EXPECT_TRUE(std::holds_alternative<Quit>(s.commands[15].body));
}

TEST(HeadlessScript, EachMalformedLineIsAnErrorNamingItsLine) {
    struct Case {
        const char* line;
        const char* why;  // a piece of the message
    };
    // Number checks go beyond spelling: nan is refused although common C parsers accept it, and
    // 99999999999, which does not fit a 32-bit int, gets the same "whole number" message as 1.5.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "missing argument"},
        {"wait soon", "must be a number"},
        {"wait -1", "must not be negative"},
        {"wait 1 2", "too many arguments"},
        {"wait nan", "must be a number"},
        {"wait-until", "missing argument"},
        {"wait-until sound group", "expected FIELD=VALUE or timeout"},
        {"wait-until sound =x", "empty FIELD"},
        {"wait-until sound timeout", "timeout needs SECONDS"},
        {"wait-until sound timeout x", "must be a number"},
        {"wait-until sound timeout -2", "must not be negative"},
        {"wait-until sound timeout 2 group=a", "must come last"},
        {"click", "missing argument"},
        {"slide Slider", "missing argument"},
        {"slide Slider half", "must be a number"},
        {"hold key -1", "must not be negative"},
        {"joystick 1 x 2", "must be a number"},
        {"look 1", "missing argument"},
        {"pref bool k 1", "int, float or string"},
        {"pref int k 1.5", "whole number"},
        {"pref int k 99999999999", "whole number"},
        {"pref float k much", "must be a number"},
        {"pref string k", "missing argument"},
        {"ads", "missing argument"},
        {"ads show x", "loaded, reward or fail"},
        {"screenshot", "missing argument"},
        {"quit now", "too many arguments"},
        {"key \"open", "unterminated quote"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("wait 1\n\n") + c.line + "\nquit\n";
        const Script s = ParseScript(text);
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 3) << c.line;
        EXPECT_NE(s.errors[0].message.find(c.why), std::string::npos) << c.line << " -> " << s.errors[0].message;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(s.errors[0].ToString().rfind("line 3: ", 0), 0u);
        EXPECT_FALSE(s.ok());
    }
    // Every bad line is reported, not just the first.
    const Script many = ParseScript("wait x\nquit\r\nfly\n");
    // The middle line ends in \r\n. If the \r stayed attached to the word, quit would be rejected
    // as well and there would be three errors.
    ASSERT_EQ(many.errors.size(), 2u);
    EXPECT_EQ(many.errors[0].line, 1);
    EXPECT_EQ(many.errors[1].line, 3);

    const Script missing = LoadScript("/nonexistent/script.txt");
    ASSERT_EQ(missing.errors.size(), 1u);
    // A file that cannot be read is reported as an ordinary error, with 0 because no script line
    // is to blame.
    EXPECT_EQ(missing.errors[0].line, 0);
}

TEST(HeadlessScript, MatchingComparesNumbersAsNumbersAndElseAsStrings) {
    const Json line = Json::parse(R"({"ev":"analytics","t":1.5,"frame":90,"sink":"engine","name":"StartGame",
        "params":{"GameMode":"NORMAL","level":3,"ok":true},"at":[1.0,0.1,-2.0],"note":null,"code":"007"})");
    struct Case {
        const char* script;
        bool matches;
    };
    // Dots in a field name walk into nested values: at.1 takes index 1 of the array, 0.1, and
    // params.level takes 3. A path that is missing, or that tries to go below a plain number, does
    // not match. An empty value, as in name=, still parses, unlike an empty field name, but does
    // not equal "StartGame".
    const Case cases[] = {
        {"wait-until analytics", true},
        {"wait-until sound", false},
        {"wait-until analytics name=StartGame sink=engine", true},
        {"wait-until analytics name=startgame", false},
        {"wait-until analytics frame=90", true},
        {"wait-until analytics frame=90.0", true},   // numbers: 90 == 90.0
        {"wait-until analytics frame=9e1", true},
        {"wait-until analytics frame=91", false},
        {"wait-until analytics t=1.5", true},
        {"wait-until analytics at.1=0.1", true},
        {"wait-until analytics at.3=0", false},      // past the end
        {"wait-until analytics params.level=3", true},
        {"wait-until analytics params.GameMode=NORMAL", true},
        {"wait-until analytics params.ok=true", true},
        {"wait-until analytics params.missing=1", false},
        {"wait-until analytics params.level.deeper=1", false},
        {"wait-until analytics code=7", false},      // a string field compares as a string
        {"wait-until analytics code=007", true},
        {"wait-until analytics note=null", true},
        {"wait-until analytics frame=ninety", false},
        {"wait-until analytics name=", false},
    };
    for (const Case& c : cases) {
        const Script s = ParseScript(c.script);
        ASSERT_TRUE(s.ok()) << c.script;
        // at(0) throws if no command was parsed, where operator[] would be undefined behaviour.
        EXPECT_EQ(Matches(As<WaitUntil>(s.commands.at(0)), line), c.matches) << c.script;
    }
}

}  // namespace
