/*
 * Turns script text into typed commands plus a list of errors, and tests trace lines against the
 * conditions of a `wait-until`. ParseScript passes each line through Tokenize, which yields words,
 * and then to ParseCommand, which picks a command by the first word and checks the rest through a
 * LineParser. A faulty line adds one error and parsing goes on with the next, so a single pass
 * reports them all. Matching is separate: Matches finds each dotted field with Lookup and compares
 * it through ValueMatches. No state is kept between calls.
 */
#include "app/HeadlessScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Splits one line into words; strips the comment. Returns false with `error` set on an
// unterminated quote.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    // ParseScript hands in the same vector for each line, so the words of the line before must go
    // first.
    words.clear();
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Other backslashes are plain text: inside quotes, `\n` stays as two characters.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        // Quoted characters never get this far. A comment needs no space before it: `a#b` gives
        // the word `a`.
        if (c == '#') break;
        // Counting the carriage return as a blank lets files with CRLF line ends parse like the
        // others.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word)), word.clear(), inWord = false;
            continue;
        }
        // Set before the quote is looked at, so `""` counts as a word, an empty one. Quotes do not
        // split words either: `a"b c"d` is the single word `ab cd`.
        inWord = true;
        if (c == '"') quoted = true;
        else word += c;
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    if (inWord) words.push_back(std::move(word));
    return true;
}

// The whole text must be one finite number: `5s` fails because characters are left over, and `inf`
// or `nan` fail the finite check.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // std::from_chars accepts a minus sign but no plus, so the plus is dropped here.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Gives nothing for `3.0`, where reading stops at the dot, and for values outside the range of
// int.
std::optional<int> ParseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads the words of one command; the first error wins.
class LineParser {
public:
    // Keeps a reference, so `words` must outlive the parser. It must also hold at least the verb:
    // verb() reads element 0, and Count subtracts 1 from an unsigned size.
    LineParser(const std::vector<std::string>& words) : words_(words) {}

    const std::string& verb() const { return words_[0]; }
    std::optional<std::string> error;

    // Exactly `n` arguments after the verb.
    bool Count(size_t n, const char* usage) {
        if (words_.size() - 1 < n) return Fail("missing argument; usage: " + std::string(usage));
        if (words_.size() - 1 > n) return Fail("too many arguments; usage: " + std::string(usage));
        return true;
    }
    const std::string& Word(size_t i) const { return words_[i]; }
    // The 0 returned after a failure is a filler that lets the caller finish building its command;
    // ParseCommand drops that command once `error` is set.
    double Number(size_t i, const char* what) {
        if (auto v = ParseNumber(words_[i])) return *v;
        Fail(std::string(what) + " must be a number, not '" + words_[i] + "'");
        return 0;
    }
    double Seconds(size_t i, const char* what) {
        const double v = Number(i, what);
        if (!error && v < 0) Fail(std::string(what) + " must not be negative");
        return v;
    }
    // Returns false so that Count can fail in one statement.
    bool Fail(std::string message) {
        if (!error) error = std::move(message);
        return false;
    }

private:
    const std::vector<std::string>& words_;
};

// Each branch either fills `body` or records an error through `p`. `words` must not be empty;
// ParseScript skips blank lines before calling.
std::optional<CommandBody> ParseCommand(const std::vector<std::string>& words, std::string& error) {
    LineParser p(words);
    const std::string& verb = p.verb();
    std::optional<CommandBody> body;

    if (verb == "wait") {
        if (p.Count(1, "wait SECONDS")) body = Wait{p.Seconds(1, "SECONDS")};
    } else if (verb == "wait-until") {
        WaitUntil w;
        if (words.size() < 2) {
            p.Fail("missing argument; usage: wait-until EVENT [FIELD=VALUE ...] [timeout SECONDS]");
        } else {
            w.event = words[1];
            if (w.event.find('=') != std::string::npos) p.Fail("EVENT comes first, before FIELD=VALUE");
            // Stops at the first bad word, since later errors would be dropped anyway.
            for (size_t i = 2; i < words.size() && !p.error; ++i) {
                const std::string& word = words[i];
                if (word == "timeout") {
                    // In `wait-until done a=1 timeout 5` there are five words and `timeout` has
                    // index 3: 3 + 1 is below 5, so a value exists, and 3 + 2 is not, so nothing
                    // follows it.
                    if (i + 1 >= words.size()) p.Fail("timeout needs SECONDS");
                    else if (i + 2 < words.size()) p.Fail("timeout SECONDS must come last");
                    else w.timeout = p.Seconds(i + 1, "timeout SECONDS");
                    break;
                }
                // Splits at the first `=`, so the value may contain more of them: `text=a=b` is
                // field `text` with value `a=b`.
                const size_t eq = word.find('=');
                if (eq == std::string::npos) p.Fail("expected FIELD=VALUE or timeout, not '" + word + "'");
                else if (eq == 0) p.Fail("empty FIELD in '" + word + "'");
                else w.fields.push_back(FieldMatch{word.substr(0, eq), word.substr(eq + 1)});
            }
            body = std::move(w);
        }
    } else if (verb == "click") {
        if (p.Count(1, "click UI_EVENT_KEY")) body = Click{p.Word(1)};
    } else if (verb == "press") {
        if (p.Count(1, "press OBJECT_NAME")) body = Press{p.Word(1)};
    } else if (verb == "slide") {
        if (p.Count(2, "slide OBJECT_NAME VALUE")) body = Slide{p.Word(1), p.Number(2, "VALUE")};
    } else if (verb == "hold") {
        if (p.Count(2, "hold UI_EVENT_KEY SECONDS")) body = Hold{p.Word(1), p.Seconds(2, "SECONDS")};
    } else if (verb == "joystick") {
        // Braced initializers are evaluated left to right, so `joystick a b 1` reports X rather
        // than Y.
        if (p.Count(3, "joystick X Y SECONDS"))
            body = Joystick{p.Number(1, "X"), p.Number(2, "Y"), p.Seconds(3, "SECONDS")};
    } else if (verb == "look") {
        if (p.Count(2, "look DX DY")) body = Look{p.Number(1, "DX"), p.Number(2, "DY")};
    } else if (verb == "key") {
        if (p.Count(1, "key NAME")) body = Key{p.Word(1)};
    } else if (verb == "type") {
        if (words.size() < 2) {
            p.Fail("missing argument; usage: type TEXT");
        } else {
            // Joins the words with single spaces: `type a   b` gives `a b`. Quotes are needed to
            // keep longer gaps or a `#`.
            std::string text = words[1];
            for (size_t i = 2; i < words.size(); ++i) text += " " + words[i];
            body = Type{text};
        }
    } else if (verb == "pref") {
        if (p.Count(3, "pref int|float|string KEY VALUE")) {
            const std::string& type = p.Word(1);
            const std::string& value = p.Word(3);
            if (p.Word(2).empty()) {
                p.Fail("KEY must not be empty");
            } else if (type == "int") {
                // The type of the value passed selects the variant's alternative, so int, float
                // and string prefs stay distinct even when their text is the same.
                if (auto v = ParseInt(value)) body = Pref{p.Word(2), *v};
                else p.Fail("VALUE of an int pref must be a whole number in the int range, not '" + value + "'");
            } else if (type == "float") {
                auto v = ParseNumber(value);
                // The range is checked before the cast because converting a double too large for
                // float is undefined; `1e39` is refused here although it is a finite double.
                if (v && std::abs(*v) <= std::numeric_limits<float>::max()) body = Pref{p.Word(2), static_cast<float>(*v)};
                else p.Fail("VALUE of a float pref must be a number, not '" + value + "'");
            } else if (type == "string") {
                body = Pref{p.Word(2), value};
            } else {
                p.Fail("pref type must be int, float or string, not '" + type + "'");
            }
        }
    } else if (verb == "ads") {
        if (words.size() < 2) {
            p.Fail("missing argument; usage: ads loaded|reward|fail ...");
        } else if (words[1] != "loaded" && words[1] != "reward" && words[1] != "fail") {
            p.Fail("ads action must be loaded, reward or fail, not '" + words[1] + "'");
        } else {
            // The remaining words are passed on unchecked; for a bare `ads loaded` the list is
            // empty.
            body = Ads{words[1], std::vector<std::string>(words.begin() + 2, words.end())};
        }
    } else if (verb == "screenshot") {
        if (p.Count(1, "screenshot FILE")) {
            if (p.Word(1).empty()) p.Fail("FILE must not be empty");
            else body = Screenshot{p.Word(1)};
        }
    } else if (verb == "quit") {
        if (p.Count(0, "quit")) body = Quit{};
    } else {
        p.Fail("unknown command '" + verb + "'");
    }

    // Checked last because some branches set `body` even after an error, as `wait -1` does.
    if (p.error) {
        error = *p.error;
        return std::nullopt;
    }
    return body;
}

// Follows a dotted path; nullptr when any step is missing.
const Json* Lookup(const Json& root, std::string_view path) {
    // For `at.0` the first round finds key `at` in the root object, and the second takes element 0
    // of the array found there.
    const Json* node = &root;
    while (true) {
        const size_t dot = path.find('.');
        const std::string_view step = path.substr(0, dot);
        // The container decides how a step is read: `0` is a key in an object but an index in an
        // array.
        if (node->is_object()) {
            auto it = node->find(std::string(step));
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            size_t index = 0;
            auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
            // The whole step must be an unsigned index within the array, so `-1`, `1x` and an
            // index equal to the size all find nothing.
            if (step.empty() || ec != std::errc() || end != step.data() + step.size() || index >= node->size())
                return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
        if (dot == std::string_view::npos) return node;
        path.remove_prefix(dot + 1);
    }
}

bool ValueMatches(const Json& actual, const std::string& expected) {
    if (actual.is_number()) {
        if (auto want = ParseNumber(expected)) {
            const double have = actual.get<double>();
            // The floor of 1 makes the tolerance absolute for small values, so 0 can match
            // 0.0000005. For large ones it grows: 2000000 and 2000001 match, as the tolerance is
            // about 2.
            const double scale = std::max({1.0, std::abs(have), std::abs(*want)});
            return std::abs(have - *want) <= 1e-6 * scale;
        }
    }
    // Strings are compared by their text, without JSON quotes or number parsing: the string `5`
    // does not match `5.0`, though the number 5 does.
    if (actual.is_string()) return actual.get_ref<const std::string&>() == expected;
    return actual.dump() == expected;
}

}  // namespace

std::string ScriptError::ToString() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

Script ParseScript(std::string_view text) {
    Script script;
    std::vector<std::string> words;
    int lineNumber = 0;
    size_t pos = 0;
    // `<=` lets empty text, or the end after a final newline, pass as one more blank line, which
    // adds nothing.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Blank and comment lines are counted too, so the numbers agree with a text editor.
        ++lineNumber;
        std::string error;
        if (!Tokenize(line, words, error)) {
            script.errors.push_back(ScriptError{lineNumber, error});
        } else if (!words.empty()) {
            if (auto body = ParseCommand(words, error)) script.commands.push_back(Command{lineNumber, std::move(*body)});
            else script.errors.push_back(ScriptError{lineNumber, error});
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return script;
}

// Binary mode leaves the bytes as they are; Tokenize deals with carriage returns. An empty file
// gives a script with no commands and no errors.
Script LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Script script;
        script.errors.push_back(ScriptError{0, "cannot read script '" + path + "'"});
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str());
}

bool Matches(const WaitUntil& waitUntil, const Json& line) {
    if (!line.is_object()) return false;
    auto ev = line.find("ev");
    if (ev == line.end() || !ev->is_string() || ev->get_ref<const std::string&>() != waitUntil.event) return false;
    // All fields must match; with none given, the event name alone is enough.
    for (const FieldMatch& m : waitUntil.fields) {
        const Json* value = Lookup(line, m.field);
        if (!value || !ValueMatches(*value, m.value)) return false;
    }
    return true;
}

}  // namespace app
