#include "engine/data/Json.h"

namespace engine {

namespace {

// Finds where a text that the DOM parser refused goes wrong: the SAX parser reports the
// position of every error, numbers out of range included.
class ErrorLocator : public nlohmann::json_sax<Json> {
public:
    size_t offset = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // `position` counts the characters read, the refused token included: report where
    // that token starts.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception&) override {
        offset = position > token.size() ? position - token.size() : 0;
        return false;
    }
};

}  // namespace

JsonParse ParseJson(std::string_view text, std::string_view source) {
    JsonParse out;
    try {
        out.value = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.what() quotes the text around the error: keep only the position. `byte` counts
        // from 1; the offset reported counts from 0, as a hex dump or `dd skip=` does.
        const size_t offset = e.byte == 0 ? 0 : e.byte - 1;
        std::string where = offset >= text.size() ? "unexpected end at byte offset " + std::to_string(text.size())
                                                  : "syntax error at byte offset " + std::to_string(offset);
        out.error = std::string(source) + ": invalid JSON (" + where + ")";
    } catch (const Json::exception&) {
        // Numbers out of range and the like; their messages quote the text too, and
        // carry no position: find it with a second, event-based pass.
        ErrorLocator locator;
        try {
            (void)Json::sax_parse(text.begin(), text.end(), &locator);
        } catch (const Json::exception&) {
        }
        out.error = std::string(source) + ": invalid JSON (a value out of range at byte offset " +
                    std::to_string(locator.offset) + ")";
    }
    return out;
}

JsonParse ParseJsonFile(const std::filesystem::path& file) {
    FileContents contents = ReadWholeFile(file);
    if (!contents) {
        JsonParse out;
        out.error = contents.message;
        out.notFound = contents.error == ReadError::NotFound;
        return out;
    }
    return ParseJson(contents.bytes, file.string());
}

std::string JsonText(const Json& value, bool pretty) {
    return value.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

FileStatus WriteJsonFile(const std::filesystem::path& file, const Json& value, bool pretty,
                         AtomicWriteOptions options) {
    std::string text = JsonText(value, pretty);
    if (pretty) text += '\n';
    return WriteFileAtomically(file, text, options);
}

}  // namespace engine
