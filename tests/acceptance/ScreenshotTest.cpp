// The acceptance pictures: the headless driver draws offscreen and writes PNG files
// under the build folder, where a person can open them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Renderer.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

TEST(Acceptance, ScreenshotsOfTheMenusAndTheFirstLevelAreWritten) {
    {
        // A trial renderer is made and dropped at once. A machine without OpenGL then skips the
        // test instead of failing it.
        engine::render::RendererOptions o;
        o.offscreen = true;
        std::string why;
        if (!engine::render::Renderer::Create(o, &why)) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    }
    const fs::path out = fs::current_path() / "screenshots";
    // Old pictures are deleted first, so a file left by an earlier run cannot satisfy the checks
    // below.
    fs::remove_all(out);
    const fs::path data = testsupport::FreshDataDir();
    const std::string cmd = std::string(NIVALOR_BINARY) + " --headless --data-dir " + (data / "data").string() +
                            " --script " + NIVALOR_TEST_SCRIPTS + "/screenshots.txt 2>" + (data / "err.txt").string();
    const int status = std::system(cmd.c_str());
    // The error text is read before its folder goes, so that a failed run can still print it.
    std::ifstream err(data / "err.txt");
    const std::string errText((std::istreambuf_iterator<char>(err)), {});
    fs::remove_all(data);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errText;
    for (const char* name : {"age_gate.png", "menu.png", "play_window.png", "level3_hud.png", "level3_pause.png"}) {
        const fs::path file = out / name;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_GT(fs::file_size(file), 2000u) << file << " is too small to hold a picture";
        std::ifstream png(file, std::ios::binary);
        char magic[8] = {};
        png.read(magic, 8);
        // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the three
        // characters from offset 1.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << file;
    }
}

}  // namespace
