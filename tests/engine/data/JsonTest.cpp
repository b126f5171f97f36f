/*
 * These tests check JSON parsing, file storage and text output, with most attention to what an
 * error message says. Parsing returns a result that holds either a value or an error text, plus a
 * flag for a missing file, so callers can tell an absent file from a broken one.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include "ScratchFolder.h"

namespace {
using engine::Json;
using testing_support::ScratchFolder;

TEST(Json, ParsesText) {
    engine::JsonParse parsed = engine::ParseJson(R"({"a": [1, 2.5, "x"], "b": null})", "inline");
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ((*parsed.value)["a"][1].get<double>(), 2.5);
    EXPECT_TRUE(parsed.error.empty());
}

TEST(Json, ErrorsNameTheSourceAndOffsetButNotTheContents) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Offsets count bytes from zero. In the first text the brace is 0, the opening quote of the
    // value 8, the comma 17 and the stray word 19. The second text is 17 bytes long, so its end is
    // reported at 17.
    const Case cases[] = {
        {R"({"key": "hunter2", oops})", "save.json: invalid JSON (syntax error at byte offset 19)"},
        {R"({"key": "hunter2")", "save.json: invalid JSON (unexpected end at byte offset 17)"},
        {"", "save.json: invalid JSON (unexpected end at byte offset 0)"},
        {R"({"key": 1e99999})", "save.json: invalid JSON (a value out of range at byte offset 8)"},
    };
    for (const Case& c : cases) {
        engine::JsonParse parsed = engine::ParseJson(c.text, "save.json");
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error, c.expected) << c.text;
        // A parser's own message may quote the input near the error, which could put a stored
        // secret into a log.
        EXPECT_EQ(parsed.error.find("hunter2"), std::string::npos);
        EXPECT_FALSE(parsed.notFound);
    }
}

TEST(Json, FileRoundTripAndMissingFile) {
    ScratchFolder scratch;
    const Json value = {{"name", "Nivalor"}, {"lives", 3}, {"list", {1, 2}}};
    // The second pass overwrites the indented file with the compact one, and both must read back
    // as the same value.
    for (bool pretty : {true, false}) {
        ASSERT_TRUE(engine::WriteJsonFile(scratch / "doc.json", value, pretty));
        engine::JsonParse parsed = engine::ParseJsonFile(scratch / "doc.json");
        ASSERT_TRUE(parsed) << parsed.error;
        EXPECT_EQ(*parsed.value, value);
    }
    // Keys come out in alphabetical order, not in the order they were written above.
    EXPECT_EQ(engine::JsonText(value, false), R"({"list":[1,2],"lives":3,"name":"Nivalor"})");

    engine::JsonParse missing = engine::ParseJsonFile(scratch / "absent.json");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.notFound);
    EXPECT_NE(missing.error.find("absent.json"), std::string::npos);
}

TEST(Json, InvalidUtf8IsReplacedNotThrown) {
    const Json value = std::string("ok\xff");
    // The lone byte 0xFF is never valid UTF-8. It becomes U+FFFD, which is the three bytes EF BF
    // BD.
    EXPECT_EQ(engine::JsonText(value, false), "\"ok\xEF\xBF\xBD\"");
}

}  // namespace
