#pragma once
// Localisation terms: for each of the seven languages, a table term → text loaded from
// `<assets>/i18n/<Language>.json` (a flat JSON object of strings). The assets folder is
// set by the app, else `$NIVALOR_ASSETS_DIR`, else "./assets". A language's table is
// read the first time a term is looked up in it; a missing or broken file logs an error
// naming the file, once, and that language then has no terms.
//
// The current language starts as the device's (from the locale variables) when it is
// one of the seven, else "English"; it is not stored here (the game keeps its own
// setting). A World service; main thread only.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/Event.h"

namespace engine {

class World;

class Localization {
public:
    // The language names, exactly as the language files and the game's code table use them.
    static constexpr std::array<std::string_view, 7> kLanguages = {"English", "Spanish", "Russian", "Portuguese",
                                                                   "German",  "Chinese", "French"};
    static constexpr std::string_view kDefaultLanguage = "English";

    Localization();

    // The current World's localisation.
    static Localization& Current();

    // The language for a locale such as "es_ES.UTF-8", "pt-BR", "zh" or "de_DE@euro"
    // (matched on its language part, case-insensitively), or nullopt when the locale is
    // none of the seven languages ("C", "it_IT", "").
    static std::optional<std::string> LanguageFromLocale(std::string_view locale);
    // The device's language: the first set, non-empty variable of LANGUAGE (a ':' list,
    // whose first entry that is one of the seven wins), LC_ALL, LC_MESSAGES and LANG;
    // "English" when it names none of the seven. `getenv` stands in for the environment.
    static std::string DeviceLanguage(const std::function<const char*(const char*)>& getenv);
    static std::string DeviceLanguage();

    // Where the language files are looked for (`<folder>/i18n/<Language>.json`).
    // Forgets every table read so far.
    void SetAssetsFolder(std::filesystem::path folder);
    const std::filesystem::path& assetsFolder() const { return assetsFolder_; }

    const std::string& CurrentLanguage() const { return current_; }
    // Makes `name` (one of kLanguages, exactly) the current language and raises
    // `languageChanged` when it differs from the current one. Any other name is refused
    // with a warning and changes nothing; returns whether `name` is now current.
    bool SetCurrentLanguage(std::string_view name);
    // Chooses the current language as a start on a device with `locale` would, without
    // raising `languageChanged` (tests, and the app after reading its own setting).
    void ResetToDeviceLocale(std::string_view locale);

    // Whether the current language has a text for `term`.
    bool HasTranslation(std::string_view term);
    // The current language's text for `term`, or nullopt when it has none.
    std::optional<std::string> TryGetTranslation(std::string_view term);
    // The current language's text for `term`, or `term` itself when it has none.
    std::string GetTranslation(std::string_view term);

    // `text` with every occurrence of `token` replaced by `value` (left to right; the
    // inserted values are not searched again). An empty token changes nothing.
    static std::string Replace(std::string_view text, std::string_view token, std::string_view value);

    // Raised after the current language changed, so widgets refresh their texts.
    Event<> languageChanged;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& TableOf(const std::string& language);

    std::filesystem::path assetsFolder_;
    std::string current_;
    std::map<std::string, Table, std::less<>> tables_;
};

}  // namespace engine
