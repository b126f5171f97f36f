#pragma once
// Reads JSON text into plain values: objects become maps from string to value, arrays
// lists, strings strings (escapes decoded), numbers a double when they contain '.',
// 'E' or 'e' and a 64-bit integer otherwise, true/false booleans, null nothing.
// Malformed text yields nothing where the fault is (no error is reported).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace liveops {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
    std::variant<std::monostate, bool, int64_t, double, std::string, JsonArray, JsonObject> value;

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
};

class JsonParser {
public:
    enum class Token {
        Invalid = 0,
        BracesOpen = 1,
        BracesClose = 2,
        BracketOpen = 3,
        BracketClose = 4,
        Comma = 5,
        Colon = 6,
        String = 7,
        Number = 8,
        True = 9,
        False = 10,
        Null = 11,
    };

    // Nesting deeper than this reads as nothing, so hostile text cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // The first JSON value of `text`.
    static JsonValue Parse(std::string_view text);

private:
    explicit JsonParser(std::string_view text) : text_(text) {}

    Token NextToken();
    void SkipWhitespace();
    JsonValue ParseValue(int depth);
    JsonValue ParseByToken(Token token, int depth);
    JsonValue ParseObject(int depth);
    JsonValue ParseArray(int depth);
    JsonValue ParseString();
    JsonValue ParseNumber();
    std::string_view NextWord();
    void RaiseError() {}

    std::string_view text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace liveops
