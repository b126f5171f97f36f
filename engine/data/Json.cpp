#include "engine/data/Json.h"

namespace engine {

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
        // Numbers out of range and the like; their messages quote the text too.
        out.error = std::string(source) + ": invalid JSON (a value out of range)";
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
