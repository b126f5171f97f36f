/*
 * Checks how terms are looked up, how the language is switched and how the starting language
 * follows from the system locale. Most tests work on language files in a scratch assets folder,
 * which the fixture fills before it points the service there and selects English. The tests of
 * locale parsing, environment lookup and text replacement call static functions and need neither
 * files nor a world. Log lines are captured where a refusal or a broken file has to be reported.
 */
#include "engine/i18n/Localization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "../data/ScratchFolder.h"
#include "engine/core/World.h"

namespace {
using engine::Localization;
using testing_support::LogCapture;
using testing_support::ScratchFolder;

// A scratch assets folder with the language files a test writes.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets_ / "i18n");
        Write("English", R"({"message_captured": "You were caught!", "lifes_left": "{0} lives left"})");
        Write("Spanish", R"({"message_captured": "¡Te han atrapado!"})");
        loc().SetAssetsFolder(assets_.path());
        // A fixed locale makes each test start in English, whatever the machine running it is set
        // to.
        loc().ResetToDeviceLocale("en_US.UTF-8");
    }
    // The file name is the language name as passed to SetCurrentLanguage, with ".json" added.
    // Writing the same language again replaces its file.
    void Write(const std::string& language, const std::string& text) {
        std::ofstream(assets_ / "i18n" / (language + ".json")) << text;
    }
    Localization& loc() { return world_.Service<Localization>(); }

    ScratchFolder assets_;
    engine::World world_;
};

TEST_F(LocalizationTest, LooksUpTermsAndFallsBackToTheTerm) {
    EXPECT_EQ(loc().GetTranslation("message_captured"), "You were caught!");
    EXPECT_TRUE(loc().HasTranslation("message_captured"));
    EXPECT_EQ(loc().TryGetTranslation("message_captured"), "You were caught!");

    EXPECT_FALSE(loc().HasTranslation("message_unknown"));
    EXPECT_EQ(loc().TryGetTranslation("message_unknown"), std::nullopt);
    // An unknown term comes back as its own text, so callers that must notice a gap need
    // HasTranslation or TryGetTranslation.
    EXPECT_EQ(loc().GetTranslation("message_unknown"), "message_unknown");
    EXPECT_EQ(&Localization::Current(), &loc());
}

TEST_F(LocalizationTest, SwitchingLanguage) {
    int changes = 0;
    // The subscription is held in a variable so that it lasts while the changes are counted.
    engine::Subscription sub = loc().languageChanged.Subscribe([&] { ++changes; });

    EXPECT_TRUE(loc().SetCurrentLanguage("Spanish"));
    EXPECT_EQ(loc().CurrentLanguage(), "Spanish");
    EXPECT_EQ(loc().GetTranslation("message_captured"), "¡Te han atrapado!");
    EXPECT_FALSE(loc().HasTranslation("lifes_left"));  // terms are per language, no fallback
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(loc().SetCurrentLanguage("Spanish"));  // already current: no refresh
    EXPECT_EQ(changes, 1);

    LogCapture log;
    // Names have to match exactly: a different case, a locale code and an empty name are refused,
    // and the current language stays.
    for (const char* refused : {"Italian", "spanish", "es", ""}) EXPECT_FALSE(loc().SetCurrentLanguage(refused));
    EXPECT_EQ(loc().CurrentLanguage(), "Spanish");
    EXPECT_EQ(changes, 1);
    EXPECT_NE(log.all().find("Italian"), std::string::npos);
}

TEST(Localization, DeviceLanguageTable) {
    // The part before the region, encoding or modifier decides, in either case: "ES_es" gives
    // Spanish. It has to match as a whole, so "eng" is not taken for "en". A null pointer marks
    // locales without a language.
    const std::pair<const char*, const char*> locales[] = {
        {"es_ES.UTF-8", "Spanish"}, {"en", "English"},        {"zh", "Chinese"},  {"zh_CN.GB2312", "Chinese"},
        {"pt", "Portuguese"},       {"pt-BR", "Portuguese"},  {"ru_RU", "Russian"}, {"de_DE@euro", "German"},
        {"fr_CA.utf8", "French"},   {"ES_es", "Spanish"},     {"it_IT.UTF-8", nullptr}, {"C", nullptr},
        {"POSIX", nullptr},         {"", nullptr},            {"eng", nullptr},
    };
    for (auto [locale, language] : locales) {
        auto found = Localization::LanguageFromLocale(locale);
        // The null entries need their own branch, since a null pointer cannot be compared as text.
        if (language) EXPECT_EQ(found, language) << locale;
        else EXPECT_EQ(found, std::nullopt) << locale;
    }

    using Env = std::map<std::string, std::string>;
    // LC_ALL and LC_MESSAGES each win over LANG. LANGUAGE is a list: in "it:pt_BR:en" Italian is
    // passed over and Portuguese taken, while an empty list falls through to LANG. A set LC_ALL of
    // "C" ends the search in English even though LANG names Spanish.
    const std::pair<Env, const char*> environments[] = {
        {{}, "English"},
        {{{"LANG", "ru_RU.UTF-8"}}, "Russian"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, "German"},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "French"},
        {{{"LANGUAGE", "it:pt_BR:en"}, {"LANG", "ru_RU"}}, "Portuguese"},
        {{{"LANGUAGE", ""}, {"LANG", "zh_CN"}}, "Chinese"},
        {{{"LANG", "it_IT.UTF-8"}}, "English"},
        {{{"LC_ALL", "C"}, {"LANG", "es_ES"}}, "English"},
    };
    for (auto& [env, language] : environments) {
        // Takes the place of getenv, with null for an unset variable, so the real environment
        // plays no part. The returned pointers stay valid while the map lives.
        auto lookup = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Localization::DeviceLanguage(lookup), language);
    }
}

TEST_F(LocalizationTest, StartsInTheDeviceLanguageWhenItIsOneOfTheSeven) {
    loc().ResetToDeviceLocale("es_ES.UTF-8");
    EXPECT_EQ(loc().CurrentLanguage(), "Spanish");
    // An unsupported locale leads to English and does not keep the Spanish selected just before.
    loc().ResetToDeviceLocale("it_IT.UTF-8");
    EXPECT_EQ(loc().CurrentLanguage(), "English");
}

TEST(Localization, ReplaceEveryOccurrence) {
    struct Case {
        const char* text;
        const char* token;
        const char* value;
        const char* expected;
    };
    // An empty token leaves the text as it is, although an empty string could be found at every
    // position.
    const Case cases[] = {
        {"{0} lives left", "{0}", "2", "2 lives left"},
        {"{0} of {0}", "{0}", "3", "3 of 3"},
        {"{0}{0}", "{0}", "{0}", "{0}{0}"},  // inserted text is not searched again
        {"no token", "{0}", "x", "no token"},
        {"{0}", "{0}", "", ""},
        {"text", "", "x", "text"},
        {"", "{0}", "x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::Replace(c.text, c.token, c.value), c.expected) << c.text;
}

TEST_F(LocalizationTest, MissingOrBrokenFileLeavesTheLanguageWithoutTerms) {
    // The object is cut off after a comma, so even its complete first term must not be used.
    Write("German", R"({"message_captured": "Erwischt!", )");
    Write("French", R"(["not", "an", "object"])");
    Write("Russian", R"({"message_captured": 5, "ok": "да"})");
    struct Case {
        const char* language;
        const char* logged;  // part of the expected log line
    };
    // No Chinese file is written, which makes it the missing one. In the Russian file the number
    // is rejected, but the valid term beside it is kept.
    const Case cases[] = {
        {"German", "German.json: invalid JSON"},
        {"French", "French.json: not a JSON object"},
        {"Chinese", "Chinese.json: cannot open"},
        {"Russian", "Russian.json: 1 term(s) whose value is not text"},
    };
    for (const Case& c : cases) {
        // A new capture for each language, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        // The switch succeeds even when the file is unusable, and lookups then return the term.
        ASSERT_TRUE(loc().SetCurrentLanguage(c.language));
        EXPECT_EQ(loc().GetTranslation("message_captured"), "message_captured") << c.language;
        EXPECT_FALSE(loc().HasTranslation("message_captured")) << c.language;
        EXPECT_NE(log.all().find(c.logged), std::string::npos) << log.all();
        EXPECT_EQ(log.all().find("Erwischt"), std::string::npos) << log.all();
    }
    // Relies on Russian being the last case and therefore still current.
    EXPECT_EQ(loc().GetTranslation("ok"), "да");

    // The error is reported once, not on every lookup.
    LogCapture log;
    // German already failed in the loop above, so returning to it must log nothing more.
    ASSERT_TRUE(loc().SetCurrentLanguage("German"));
    (void)loc().GetTranslation("a");
    EXPECT_TRUE(log.lines().empty()) << log.all();
}

}  // namespace
