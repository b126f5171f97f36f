/*
 * Translates terms into the current language. Lookups go through TableOf, which reads a language's
 * JSON file on first use and keeps the table in tables_ until the assets folder changes. The
 * starting language is worked out from the environment by DeviceLanguage and LanguageFromLocale;
 * SetCurrentLanguage changes it later and notifies listeners.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// ISO 639-1 codes of the seven languages, in kLanguages order.
constexpr std::array<std::string_view, 7> kCodes = {"en", "es", "ru", "pt", "de", "zh", "fr"};

// The match is exact, including upper and lower case.
bool IsLanguageName(std::string_view name) {
    return std::find(Localization::kLanguages.begin(), Localization::kLanguages.end(), name) !=
           Localization::kLanguages.end();
}

// An empty variable counts as unset; the fallback is relative to the working directory.
fs::path DefaultAssetsFolder() {
    const char* env = std::getenv("NIVALOR_ASSETS_DIR");
    return env && *env ? fs::path(env) : fs::path("assets");
}
}  // namespace

Localization::Localization() : assetsFolder_(DefaultAssetsFolder()), current_(DeviceLanguage()) {}

Localization& Localization::Current() { return World::Current().Service<Localization>(); }

// For "pt_BR.UTF-8" the part is "pt", index 3 in kCodes, so the result is kLanguages[3]. "C" and
// "POSIX" fail the two-letter test and give nothing. Both arrays must keep the same order.
std::optional<std::string> Localization::LanguageFromLocale(std::string_view locale) {
    // The language part ends at the territory, codeset or modifier: "pt_BR.UTF-8@x".
    const size_t end = locale.find_first_of("_-.@");
    std::string_view language = locale.substr(0, end);
    if (language.size() != 2) return std::nullopt;
    std::string lower;
    // Lowers ASCII letters only, independent of the process locale.
    for (char c : language) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == lower) return std::string(kLanguages[i]);
    return std::nullopt;
}

// With LANGUAGE="ja:de", "ja" is not supported and "de" is chosen. With LC_ALL="ja_JP" and
// LANG="fr_FR", LC_ALL decides and the default language is returned.
std::string Localization::DeviceLanguage(const std::function<const char*(const char*)>& getenv) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(variable);
        if (!value || !*value) continue;
        std::string_view list(value);
        // Only LANGUAGE is a list; splitting the others on ':' changes nothing.
        while (!list.empty()) {
            // Without a colon the whole rest is the last entry; an empty entry matches no language
            // and is passed over.
            const size_t colon = list.find(':');
            if (auto language = LanguageFromLocale(list.substr(0, colon))) return *language;
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
        // The first variable that is set decides, even when it names another language.
        break;
    }
    return std::string(kDefaultLanguage);
}

std::string Localization::DeviceLanguage() {
    return DeviceLanguage([](const char* name) { return std::getenv(name); });
}

// Dropping the tables makes the next lookup read from the new folder. The language stays and
// listeners are not told.
void Localization::SetAssetsFolder(fs::path folder) {
    assetsFolder_ = std::move(folder);
    tables_.clear();
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    if (!IsLanguageName(name)) {
        Log::Warning("Localization: unknown language \"" + std::string(name) + "\" refused");
        return false;
    }
    // Choosing the current language again succeeds without raising the event.
    if (current_ == name) return true;
    // Set before the event, so listeners that look up terms already get the new language.
    current_ = std::string(name);
    languageChanged.Invoke();
    return true;
}

// Unlike SetCurrentLanguage, this does not raise languageChanged.
void Localization::ResetToDeviceLocale(std::string_view locale) {
    current_ = LanguageFromLocale(locale).value_or(std::string(kDefaultLanguage));
}

// The returned reference is valid only until SetAssetsFolder clears the tables.
const Localization::Table& Localization::TableOf(const std::string& language) {
    auto it = tables_.find(language);
    if (it != tables_.end()) return it->second;
    // Stored before the file is read, so a missing or malformed file leaves an empty table: the
    // error is logged once and the file is not read at each lookup.
    Table& table = tables_[language];

    const fs::path file = assetsFolder_ / "i18n" / (language + ".json");
    JsonParse parsed = ParseJsonFile(file);
    if (!parsed) {
        Log::Error("Localization: " + parsed.error + "; " + language + " has no terms");
        return table;
    }
    if (!parsed.value->is_object()) {
        Log::Error("Localization: " + file.string() + ": not a JSON object of terms; " + language + " has no terms");
        return table;
    }
    // Counted so that a file gives one warning, not one per term.
    int skipped = 0;
    for (auto& [term, text] : parsed.value->items()) {
        if (text.is_string()) table.emplace(term, text.get<std::string>());
        else ++skipped;
    }
    if (skipped > 0)
        Log::Warning("Localization: " + file.string() + ": " + std::to_string(skipped) +
                     " term(s) whose value is not text were skipped");
    return table;
}

// A term whose text is empty still counts as translated.
bool Localization::HasTranslation(std::string_view term) {
    const Table& table = TableOf(current_);
    return table.find(term) != table.end();
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term) {
    const Table& table = TableOf(current_);
    auto it = table.find(term);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// Falls back to the term itself only when it is absent; an empty translation is returned as empty.
std::string Localization::GetTranslation(std::string_view term) {
    return TryGetTranslation(term).value_or(std::string(term));
}

// Replaces from left to right without rescanning inserted text: "a{0}b{0}" with token "{0}" and
// value "x" gives "axbx", and a value containing the token is not expanded again.
std::string Localization::Replace(std::string_view text, std::string_view token, std::string_view value) {
    // An empty token would match at the same position forever, since from would not advance.
    if (token.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at; (at = text.find(token, from)) != std::string_view::npos; from = at + token.size()) {
        out.append(text.substr(from, at - from));
        out.append(value);
    }
    // Adds the tail after the last match, or the whole text when there was none.
    out.append(text.substr(from));
    return out;
}

}  // namespace engine
