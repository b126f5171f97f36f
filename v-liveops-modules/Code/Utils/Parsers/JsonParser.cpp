/*
 * Parses JSON by recursive descent in one pass over text_, with pos_ as the shared cursor.
 * NextToken skips whitespace and classifies what stands at the cursor but does not consume it; the
 * parse method chosen from the token moves past it. A fault sets failed_, which is not cleared
 * again, and the enclosing objects and arrays then return null too, so a fault at any depth makes
 * the whole result null. Text after the first complete value is not looked at.
 */
#include "v-liveops-modules/Code/Utils/Parsers/JsonParser.h"

#include <charconv>

namespace liveops {

namespace {

// The characters that end a bare word. Letters are not among them, so "12abc" stays one word and
// is rejected as a whole instead of being read as 12.
bool IsWordBreak(char c) {
    switch (c) {
        case ' ': case '\t': case '\n': case '\r': case '{': case '}': case '[': case ']':
        case ',': case ':': case '"':
            return true;
        default:
            return false;
    }
}

// Expects a code point up to 0x10FFFF that is not a surrogate; ParseString ensures both. The lead
// byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Null comes back both for the literal null and for malformed or empty text; failed_ goes away
// with the parser, so the caller cannot tell them apart.
JsonValue JsonParser::Parse(std::string_view text) {
    JsonParser parser(text);
    return parser.ParseValue(0);
}

void JsonParser::SkipWhitespace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
        ++pos_;
}

std::string_view JsonParser::NextWord() {
    size_t end = pos_;
    while (end < text_.size() && !IsWordBreak(text_[end])) ++end;
    return text_.substr(pos_, end - pos_);
}

JsonParser::Token JsonParser::NextToken() {
    SkipWhitespace();
    // The end of the text counts as Invalid, which is what ends the loops of an unclosed object or
    // array.
    if (pos_ >= text_.size()) return Token::Invalid;
    switch (text_[pos_]) {
        case '{': return Token::BracesOpen;
        case '}': return Token::BracesClose;
        case '[': return Token::BracketOpen;
        case ']': return Token::BracketClose;
        case ',': return Token::Comma;
        case ':': return Token::Colon;
        case '"': return Token::String;
        // The first character alone selects Number; ParseNumber checks the rest, so a lone "-"
        // fails there.
        case '-': case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return Token::Number;
        default: break;
    }
    // The whole word is compared, so "trueish" is Invalid and not true followed by leftovers.
    const std::string_view word = NextWord();
    if (word == "true") return Token::True;
    if (word == "false") return Token::False;
    if (word == "null") return Token::Null;
    return Token::Invalid;
}

JsonValue JsonParser::ParseValue(int depth) { return ParseByToken(NextToken(), depth); }

JsonValue JsonParser::ParseByToken(Token token, int depth) {
    switch (token) {
        case Token::String: return ParseString();
        case Token::Number: return ParseNumber();
        case Token::BracesOpen: return ParseObject(depth + 1);
        case Token::BracketOpen: return ParseArray(depth + 1);
        // NextToken matched the full literal without consuming it, so its known length is added
        // here.
        case Token::True: pos_ += 4; return JsonValue{true};
        case Token::False: pos_ += 5; return JsonValue{false};
        case Token::Null: pos_ += 4; return {};
        default:
            failed_ = true;
            RaiseError();
            return {};
    }
}

JsonValue JsonParser::ParseObject(int depth) {
    // The outermost container has depth 1, so 256 nested levels are accepted and the 257th fails.
    // Arrays and objects share the count.
    if (depth > kMaxDepth) {
        failed_ = true;
        RaiseError();
        return {};
    }
    ++pos_;  // '{'
    JsonObject object;
    for (;;) {
        Token token = NextToken();
        if (token == Token::BracesClose) {
            ++pos_;
            return JsonValue{std::move(object)};
        }
        // Commas are skipped, not required, so {"a":1,} reads the same as {"a":1}.
        if (token == Token::Comma) {
            ++pos_;
            continue;
        }
        if (token != Token::String) break;
        JsonValue name = ParseString();
        // Points into name, which must stay alive until the value is stored. It is null when
        // ParseString failed.
        const std::string* key = name.get<std::string>();
        if (!key || NextToken() != Token::Colon) break;
        ++pos_;
        JsonValue value = ParseValue(depth);
        if (failed_) return {};
        // A repeated key overwrites the earlier value: {"a":1,"a":2} keeps 2.
        object[*key] = std::move(value);
    }
    failed_ = true;
    RaiseError();
    return {};
}

JsonValue JsonParser::ParseArray(int depth) {
    if (depth > kMaxDepth) {
        failed_ = true;
        RaiseError();
        return {};
    }
    ++pos_;  // '['
    JsonArray array;
    for (;;) {
        Token token = NextToken();
        if (token == Token::BracketClose) {
            ++pos_;
            return JsonValue{std::move(array)};
        }
        if (token == Token::Comma) {
            ++pos_;
            continue;
        }
        if (token == Token::Invalid) break;
        // The token has already been read, so it is handed on; a stray ':' or '}' ends up in the
        // default case there and fails.
        JsonValue value = ParseByToken(token, depth);
        if (failed_) return {};
        array.push_back(std::move(value));
    }
    failed_ = true;
    RaiseError();
    return {};
}

JsonValue JsonParser::ParseString() {
    ++pos_;  // opening quote
    std::string out;
    while (pos_ < text_.size()) {
        char c = text_[pos_++];
        if (c == '"') return JsonValue{std::move(out)};
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos_ >= text_.size()) break;
        char e = text_[pos_++];
        switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // Reads exactly four hex digits and moves the cursor only on success. The length
                // test comes first so that from_chars is never given an end beyond the text, and
                // the r.ptr test rejects input such as "12G4", where parsing stops early.
                auto hex4 = [&](uint32_t& cp) {
                    if (pos_ + 4 > text_.size()) return false;
                    auto r = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, cp, 16);
                    if (r.ec != std::errc() || r.ptr != text_.data() + pos_ + 4) return false;
                    pos_ += 4;
                    return true;
                };
                uint32_t cp = 0;
                if (!hex4(cp)) {
                    failed_ = true;
                    RaiseError();
                    return {};
                }
                // A high surrogate followed by an escaped low one is one character.
                if (cp >= 0xD800 && cp < 0xDC00 && pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
                    // For D83D followed by DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600. If
                    // the second escape is no low surrogate, the cursor goes back so that the loop
                    // reads that escape on its own.
                    const size_t save = pos_;
                    pos_ += 2;
                    uint32_t low = 0;
                    if (hex4(low) && low >= 0xDC00 && low < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    else pos_ = save;
                }
                if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
                AppendUtf8(out, cp);
                break;
            }
            // An unknown escape keeps its character and drops the backslash: \q gives q.
            default: out += e; break;
        }
    }
    failed_ = true;  // unterminated
    RaiseError();
    return {};
}

JsonValue JsonParser::ParseNumber() {
    const std::string_view word = NextWord();
    pos_ += word.size();
    // The spelling decides the type, not the value: 1.0 and 1e2 become doubles, 100 an int64_t.
    const bool isDouble = word.find_first_of(".eE") != std::string_view::npos;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (isDouble) {
        double d = 0;
        auto r = std::from_chars(first, last, d);
        if (r.ec == std::errc() && r.ptr == last) return JsonValue{d};
    } else {
        int64_t n = 0;
        auto r = std::from_chars(first, last, n);
        // Both tests are needed: ec catches a value outside the 64-bit range, and the pointer
        // catches trailing characters as in "12abc". Neither case falls back to double.
        if (r.ec == std::errc() && r.ptr == last) return JsonValue{n};
    }
    failed_ = true;
    RaiseError();
    return {};
}

}  // namespace liveops
