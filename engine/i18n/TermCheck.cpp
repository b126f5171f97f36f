/*
 * Gathers the localisation terms in use and counts the gaps in each language table. CheckTerms
 * loads the language files, merges their terms with those from scene and prefab JSON and from
 * TermRegistry into one map, then compares each table with that map. The comparison has to come
 * last, since a term found in the last file is also required of the first.
 */
#include "engine/i18n/TermCheck.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// The function-local static is built on the first call, so registrations in other translation
// units can use it whatever order their static initialisers run in.
TermRegistry& TermRegistry::Instance() {
    static TermRegistry registry;
    return registry;
}

void TermRegistry::AddFields(std::initializer_list<std::string_view> names) {
    for (auto n : names) fields_.emplace(n);
}

void TermRegistry::AddCodeTerms(std::initializer_list<std::string_view> terms) {
    for (auto t : terms) codeTerms_.emplace(t);
}

namespace {

static TermRegistration engineTerms({"term"}, {});

bool ReadJson(const fs::path& file, json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // json::parse throws on malformed or empty input; turning that into a message lets the check
    // go on to the next file.
    try {
        out = json::parse(in);
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return false;
    }
    return true;
}

// Adds to `used` (term → where) every term value under `node`.
void CollectTerms(const json& node, const std::string& where, std::map<std::string, std::string>& used) {
    const auto& fields = TermRegistry::Instance().fields();
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (fields.contains(key)) {
                if (value.is_string() && !value.get<std::string>().empty()) used.emplace(value.get<std::string>(), where);
                if (value.is_array())
                    for (const auto& v : value)
                        if (v.is_string() && !v.get<std::string>().empty()) used.emplace(v.get<std::string>(), where);
            }
            // Recurses even below a term field: {"term": ["A", {"term": "B"}]} yields A at this
            // level and B further down. A plain string reached this way is ignored.
            CollectTerms(value, where, used);
        }
    } else if (node.is_array()) {
        for (const auto& v : node) CollectTerms(v, where, used);
    }
}

void CollectFolder(const fs::path& folder, std::map<std::string, std::string>& used, int& errors) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        json doc;
        std::string error;
        if (!ReadJson(it->path(), doc, error)) {
            Log::Error(error);
            ++errors;
            continue;
        }
        CollectTerms(doc, it->path().filename().string(), used);
    }
}

}  // namespace

int CheckTerms(const fs::path& assetsFolder) {
    int errors = 0;
    std::map<std::string, std::map<std::string, std::string, std::less<>>> languages;
    std::map<std::string, std::string> used;  // term → where it is used first
    for (std::string_view language : Localization::kLanguages) {
        const fs::path file = assetsFolder / "i18n" / (std::string(language) + ".json");
        json doc;
        std::string error;
        // Created before the file is read, so a language whose file fails is still compared, with
        // an empty table, and each used term then counts as missing too.
        auto& table = languages[std::string(language)];
        if (!ReadJson(file, doc, error) || !doc.is_object()) {
            Log::Error(error.empty() ? file.string() + ": not a JSON object of terms" : error);
            ++errors;
            continue;
        }
        for (const auto& [term, text] : doc.items()) {
            if (!text.is_string() || text.get<std::string>().empty()) {
                Log::Error(file.string() + ": term " + term + " has no text");
                ++errors;
            }
            // A term without text still enters the table, so it is counted once above and not
            // again as missing below.
            table.emplace(term, text.is_string() ? text.get<std::string>() : std::string());
            // emplace keeps an existing entry, so the place reported is the first one found.
            used.emplace(term, std::string(language) + ".json");
        }
    }
    CollectFolder(assetsFolder / "scenes", used, errors);
    CollectFolder(assetsFolder / "prefabs", used, errors);
    for (const auto& term : TermRegistry::Instance().codeTerms()) used.emplace(term, "code");
    // A term present only in English.json gives six errors, one per other language; a code term in
    // no file gives seven.
    for (const auto& [language, table] : languages)
        for (const auto& [term, where] : used)
            if (!table.contains(term)) {
                Log::Error("i18n/" + language + ".json: no text for term \"" + term + "\" (used in " + where + ")");
                ++errors;
            }
    return errors;
}

}  // namespace engine
