/*
 * Holds the source tree to its include rules and proves that the checker can find breaks. One test
 * runs CheckTree over the real tree and expects nothing back. The other writes a small tree into
 * the temporary folder, checks it and compares the violations as text. That makes the wording of
 * each rule and the sort order part of what is tested.
 */
#include "layering/IncludeRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Texts(const std::vector<layering::Violation>& found) {
    std::vector<std::string> out;
    for (const auto& v : found) out.push_back(v.Text());
    return out;
}

TEST(Layering, TheSourceTreeKeepsItsIncludeRules) {
    const auto found = layering::CheckTree(NIVALOR_SOURCE_DIR);
    // The lambda runs only when the expectation fails, so the list is put together just for the
    // failure message.
    EXPECT_TRUE(found.empty()) << [&] {
        std::string all;
        for (const auto& t : Texts(found)) all += t + "\n";
        return all;
    }();
}

// A small tree with one planted fault per rule (and the allowed cases beside them):
// the check names each offending file and line.
TEST(Layering, PlantedViolationsAreNamedByFileAndLine) {
    const fs::path root = fs::path(testing::TempDir()) / "layering_fixture";
    // The folder name is fixed, so files left by a run that stopped early would add violations of
    // their own.
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary, closed at the end of the statement, so each file is complete
        // before CheckTree reads it.
        std::ofstream(root / rel) << text;
    };
    write("engine/core/A.h", "#pragma once\n#include <vector>\n#include \"engine/core/B.h\"\n#include \"sdk/cloud/X.h\"\n");
    // The spaces around the # in the third line must not hide the include.
    write("sdk/cloud/X.cpp", "#include \"sdk/cloud/X.h\"\n#include \"engine/core/A.h\"\n  #  include \"game/Flow/Y.h\"\n");
    write("v-liveops-modules/Code/M.h", "#include \"v-liveops-modules/Code/N.h\"\n#include \"Code/N.h\"\n");
    write("game/World/Door.cpp",
          "#include \"World/Door.h\"\n#include \"Actors/Noise.h\"\n#include \"Flow/GamePlayController.h\"\n"
          "#include \"sdk/cloud/CloudApp.h\"\n");
    write("game/Flow/Level.cpp", "#include \"Flow/GamePlayController.h\"\n");
    // The same include is a violation in Door.cpp; here the file itself is the exception.
    write("game/Flow/FirebaseInitializer.cpp", "#include \"sdk/cloud/CloudApp.h\"\n");
    const auto texts = Texts(layering::CheckTree(root));
    const std::vector<std::string> expected = {
        "engine/core/A.h:4: includes \"sdk/cloud/X.h\": engine/ includes only engine/",
        "game/World/Door.cpp:3: includes \"Flow/GamePlayController.h\": outside game/Flow/ report through "
        "Flow/GameplayReport.h, not the level controller's header",
        "game/World/Door.cpp:4: includes \"sdk/cloud/CloudApp.h\": the game reaches sdk/ only through the cloud "
        "initialiser",
        "sdk/cloud/X.cpp:3: includes \"game/Flow/Y.h\": sdk/ includes only engine/ and sdk/",
        "v-liveops-modules/Code/M.h:2: includes \"Code/N.h\": v-liveops-modules/ includes only engine/, sdk/ and "
        "v-liveops-modules/ (spelled in full)",
    };
    EXPECT_EQ(texts, expected);
    fs::remove_all(root);
}

}  // namespace
