/*
 * Checks the JSON parser with one text that holds each kind of JSON value and with a set of broken
 * texts. The get call returns a pointer to the value as the type asked for, so each check names
 * the type it expects. Malformed text comes back as a null value, not as an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "v-liveops-modules/Code/Utils/Parsers/JsonParser.h"

namespace {

using liveops::JsonArray;
using liveops::JsonObject;
using liveops::JsonParser;
using liveops::JsonValue;

TEST(JsonParser, ReadsEveryKindOfValue) {
    const JsonValue v = JsonParser::Parse(
        R"({"i": -42, "d": 1.5, "e": 2E3, "s": "a\"b\\c\n\u00e9\ud83d\ude00", "t": true, "f": false, "n": null,
            "list": [1, "two", [3]], "obj": {"k": "v"}})");
    const JsonObject* o = v.get<JsonObject>();
    ASSERT_NE(o, nullptr);
    // A number without fraction or exponent is read as int64_t. With either it is a double, even
    // when whole, as 2E3 is.
    EXPECT_EQ(*o->at("i").get<int64_t>(), -42);
    EXPECT_DOUBLE_EQ(*o->at("d").get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(*o->at("e").get<double>(), 2000.0);
    EXPECT_EQ(*o->at("s").get<std::string>(), "a\"b\\c\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(*o->at("t").get<bool>(), true);
    EXPECT_EQ(*o->at("f").get<bool>(), false);
    EXPECT_TRUE(o->at("n").isNull());
    const JsonArray* list = o->at("list").get<JsonArray>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(*(*list)[0].get<int64_t>(), 1);
    EXPECT_EQ(*(*list)[1].get<std::string>(), "two");
    EXPECT_EQ((*list)[2].get<JsonArray>()->size(), 1u);
    EXPECT_EQ(*o->at("obj").get<JsonObject>()->at("k").get<std::string>(), "v");
}

TEST(JsonParser, MalformedOrHostileTextReadsAsNothing) {
    // "12abc" starts with a valid number but has text left over. The last number exceeds the
    // int64_t maximum of about 9.2e18 and is refused instead of being rounded to a double.
    const char* cases[] = {"", "{", "[1, 2", "{\"a\" 1}", "\"unterminated", "tru", "12abc", "{\"a\": \"\\u12\"}",
                           "99999999999999999999"};
    for (const char* c : cases) EXPECT_TRUE(JsonParser::Parse(c).isNull()) << c;
    // A parser that recurses once per bracket without a depth limit could run out of stack here
    // before it noticed that nothing is closed.
    const std::string deep(100000, '[');
    EXPECT_TRUE(JsonParser::Parse(deep).isNull());
}

}  // namespace
