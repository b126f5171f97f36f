// The term check of --check-scenes: the shipped terms, and a small assets folder with a
// term missing in one language and a scene term missing in all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/i18n/Localization.h"
#include "engine/i18n/TermCheck.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

TEST(TermCheck, EveryShippedTermIsInEveryLanguage) {
    EXPECT_EQ(engine::CheckTerms(app::DefaultAssetsDir()), 0);
}

TEST(TermCheck, CountsEachTermMissingInALanguage) {
    const fs::path dir = testsupport::FreshDataDir();
    fs::create_directories(dir / "i18n");
    fs::create_directories(dir / "scenes");
    for (std::string_view language : engine::Localization::kLanguages) {
        nlohmann::json table;
        for (const auto& t : engine::TermRegistry::Instance().codeTerms()) table[t] = "x";
        table["in_lists"] = "x";
        if (language != "Spanish") table["only_some"] = "x";  // missing in one language
        std::ofstream(dir / "i18n" / (std::string(language) + ".json")) << table.dump();
    }
    // A scene term missing everywhere, nested in a record, and a list of terms all present.
    std::ofstream(dir / "scenes" / "02-Menu.json") << R"({"objects": [{"components": [{"type": "X", "fields":
        {"mapDataItems": [{"nameKey": "nowhere", "scene": "BARRIO"}], "rules": ["in_lists"], "text": "not a term"}}]}]})";
    EXPECT_EQ(engine::CheckTerms(dir), 1 + 7);
    fs::remove_all(dir);
}

}  // namespace
