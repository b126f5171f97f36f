/*
 * These tests check where the game keeps its data and that names given to the data folder cannot
 * lead outside it. The folder is chosen from environment variables or set explicitly, and is
 * created when missing. Single file names and relative paths are then turned into full paths, or
 * refused with an empty result. The last test follows those refusals into the preferences and the
 * secret store, which get their files through the same folder.
 */
#include "engine/data/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ScratchFolder.h"
#include "engine/core/World.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SecretStore.h"

namespace {
using engine::DataFolder;
using testing_support::EnvGuard;
using testing_support::ScratchFolder;
namespace fs = std::filesystem;

TEST(DataFolder, FileNameValidation) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The length limit is 255 bytes, with 255 and 256 testing both sides of it. Dots are refused
    // only when the whole name is "." or "..", so "a..b" passes.
    const Case cases[] = {
        {"prefs.sqlite3", true},
        {".hidden", true},
        {"a..b", true},
        {"Player Data.json", true},
        {std::string(255, 'x'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"dir/", false},
        {std::string("a\0b", 3), false},
        {std::string(256, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsValidFileName(c.name), c.valid) << "name: " << c.name;
}

TEST(DataFolder, EnvironmentPrecedence) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // The first variable is used as it stands, while the other two get "nivalor" added below them.
    // An empty value counts as unset, so the choice falls through to the next variable.
    const Case cases[] = {
        {"/d/nivalor-data", "/x", "/h", "/d/nivalor-data"},
        {nullptr, "/x", "/h", "/x/nivalor"},
        {"", "/x", "/h", "/x/nivalor"},
        {nullptr, "relative/x", "/h", "/h/.local/share/nivalor"},  // a relative XDG_DATA_HOME is ignored
        {nullptr, "", "/h", "/h/.local/share/nivalor"},
        {nullptr, nullptr, "/h", "/h/.local/share/nivalor"},
    };
    for (const Case& c : cases) {
        // The guards are made anew for each case, so no case sees the values of the one before.
        EnvGuard a("NIVALOR_DATA_DIR", c.dataDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(DataFolder::FromEnvironment(), c.expected)
            << (c.dataDir ? c.dataDir : "-") << " " << (c.xdg ? c.xdg : "-") << " " << c.home;
    }
}

TEST(DataFolder, MissingFolderIsCreatedWithParents) {
    ScratchFolder scratch;
    const fs::path fromEnv = scratch / "env/a/b";
    // The variable is set before the World exists, so the folder service finds it whenever it
    // first looks.
    EnvGuard env("NIVALOR_DATA_DIR", fromEnv.c_str());
    engine::World world;
    EXPECT_EQ(DataFolder::Current().path(), fromEnv);
    EXPECT_TRUE(fs::is_directory(fromEnv));

    const fs::path overridden = scratch / "override/c/d";
    ASSERT_TRUE(DataFolder::Current().Set(overridden));
    EXPECT_TRUE(fs::is_directory(overridden));
    EXPECT_EQ(DataFolder::Current().path(), overridden);
}

TEST(DataFolder, SetRefusesWhatCannotBeAFolder) {
    ScratchFolder scratch;
    std::ofstream(scratch / "plain-file") << "x";
    engine::World world;
    DataFolder& folder = world.Service<DataFolder>();
    EXPECT_FALSE(folder.Set(""));
    EXPECT_FALSE(folder.Set(scratch / "plain-file"));
    // A path below a plain file can never be created, unlike the missing parents in the test
    // above.
    EXPECT_FALSE(folder.Set(scratch / "plain-file/below"));
}

TEST(DataFolder, FileStaysInsideTheFolder) {
    ScratchFolder scratch;
    engine::World world;
    DataFolder& folder = world.Service<DataFolder>();
    ASSERT_TRUE(folder.Set(scratch.path()));
    EXPECT_EQ(folder.File("save.json"), scratch / "save.json");
    // The list covers climbing out, an absolute path, the parent itself, an empty name and a
    // subfolder. Even "sub/save.json" is refused, because this call takes one file name and not a
    // path.
    for (const char* bad : {"../save.json", "/tmp/save.json", "..", "", "sub/save.json"})
        EXPECT_FALSE(folder.File(bad).has_value()) << bad;
}

// Links planted in the data folder never send writes out of it: the preferences, the
// secrets and any other file or folder named through the data folder.
TEST(DataFolder, LinksLeadingOutOfTheFolderAreRefused) {
    ScratchFolder data, outside;
    std::ofstream(outside / "victim") << "untouched";
    fs::create_directory(outside / "dir");
    fs::create_symlink(outside / "victim", data / "prefs.sqlite3");
    fs::create_symlink(outside / "victim", data / "secrets.json");
    fs::create_symlink(outside / "dir", data / "cloud");
    fs::create_directory(data / "real");
    fs::create_symlink(data / "real", data / "alias");  // a link that stays inside is fine
    {
        // The inner scope destroys the World before the outside files are checked, so anything
        // written at shutdown is seen too.
        engine::World world;
        DataFolder& folder = world.Service<DataFolder>();
        ASSERT_TRUE(folder.Set(data.path()));
        EXPECT_FALSE(folder.File("prefs.sqlite3"));
        EXPECT_FALSE(folder.File("secrets.json"));
        EXPECT_FALSE(folder.Inside("cloud"));
        // The link is the first part and the rest does not exist, so checking only the final name
        // would miss it.
        EXPECT_FALSE(folder.Inside(fs::path("cloud") / "storage" / "x"));
        // The result keeps the path as it was given, through "alias", and not the resolved one
        // through "real".
        EXPECT_EQ(folder.Inside(fs::path("alias") / "f"), data / "alias" / "f");
        // Parts that do not exist yet are accepted, since callers may be about to create them.
        EXPECT_EQ(folder.Inside(fs::path("new") / "f"), data / "new" / "f");

        engine::PlayerPrefs::SetInt("k", 3);  // kept for this run only
        EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 3);
        auto& secrets = world.Service<engine::SecretStore>();
        EXPECT_FALSE(secrets.Readable());
        // A refused file makes the secret store report failure, where the preferences above carry
        // on from memory.
        EXPECT_FALSE(secrets.Set("save_key", "k"));
    }
    std::ifstream in(outside / "victim");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(fs::is_empty(outside / "dir"));
}

}  // namespace
