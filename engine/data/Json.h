#pragma once
// Small helpers around nlohmann::json for files and text that come from outside (save
// files, scene data, remote values). Parse errors name the source and the byte offset
// and never repeat the contents, which may be private or huge. Nothing here throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/AtomicFile.h"

namespace engine {

using Json = nlohmann::json;

struct JsonParse {
    std::optional<Json> value;
    std::string error;  // "<source>: ..." with the byte offset; empty when parsed
    bool notFound = false;  // ParseJsonFile only: the file does not exist
    explicit operator bool() const { return value.has_value(); }
};

// Parses `text`; `source` names it in the error (a file name, "remote config").
[[nodiscard]] JsonParse ParseJson(std::string_view text, std::string_view source);

// Reads and parses `file`; a missing file sets `notFound` as well as the error.
[[nodiscard]] JsonParse ParseJsonFile(const std::filesystem::path& file);

// Serialises `value`: pretty (4-space indent) or compact. Invalid UTF-8 in strings is
// written as U+FFFD instead of failing.
[[nodiscard]] std::string JsonText(const Json& value, bool pretty = true);

// Writes `value` to `file` atomically (WriteFileAtomically).
[[nodiscard]] FileStatus WriteJsonFile(const std::filesystem::path& file, const Json& value, bool pretty = true,
                                       AtomicWriteOptions options = {});

}  // namespace engine
