/*
 * These tests check the preference store: typed values are written straight to a database file,
 * read back in later runs and reported to subscribers. The static preference calls act on the
 * store of the living World, so replacing the World over the same folder stands for quitting and
 * starting the game again. A damaged database is moved aside and a new one begun, while one that
 * cannot be opened leaves the store working from memory. Write calls return whether the value was
 * really stored, which is a separate matter from whether it can be read back in this run.
 */
#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>

#include "ScratchFolder.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"

namespace {
using engine::PlayerPrefs;
using engine::PrefsStore;
using testing_support::LogCapture;
using testing_support::ScratchFolder;
namespace fs = std::filesystem;

// Each test gets a scratch data folder; OpenWorld makes a fresh World on it, as a new
// run of the game would.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void OpenWorld() {
        // The old World goes first, so its store has let go of the database before the next one
        // opens it, and two Worlds never overlap here.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        // The folder is set before any preference is touched, so the store opens its file in the
        // scratch folder and not in the user's own.
        EXPECT_TRUE(world_->Service<engine::DataFolder>().Set(scratch_.path()));
    }
    // The reference belongs to the current World and must not be kept across a call to OpenWorld.
    PrefsStore& store() { return world_->Service<PrefsStore>(); }
    fs::path dbFile() const { return scratch_ / "prefs.sqlite3"; }
    // Collects the names of damaged databases that were moved aside. Only the prefix is matched,
    // since the rest of the name is up to the store.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (auto& name : ScratchFolder::Names(scratch_.path()))
            if (name.starts_with("prefs.sqlite3.damaged-")) out.push_back(name);
        return out;
    }

    ScratchFolder scratch_;
    // Declared after the scratch folder, so it is destroyed before it and the database is no
    // longer in use when the folder object goes.
    std::unique_ptr<engine::World> world_;
};

TEST_F(PlayerPrefsTest, AbsentKeysGiveTheDefaults) {
    OpenWorld();
    EXPECT_EQ(PlayerPrefs::GetInt("selected_hinttype", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("sensibility", 15.f), 15.f);
    EXPECT_EQ(PlayerPrefs::GetString("hints_data", "{}"), "{}");
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("x"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("x"), "");
    // Reading with a default must not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
}

// Values written in one run are read by the next, with no save call in between; keys
// and values that look like SQL are stored as plain data.
TEST_F(PlayerPrefsTest, ValuesSurviveIntoTheNextRun) {
    // The limits of int show that no value is narrowed or changed in sign on its way through the
    // database.
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // 0.1f has no exact binary form, and the comparison below is exact, so floats must come back
    // bit for bit in value. The largest float and infinity test the far end of the range.
    const float floats[] = {0.5f, 15.f, 0.1f, -0.75f, 1e-30f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    // The explicit length of 10 keeps the text after the embedded nul. The empty string must be
    // stored as a value and not treated as an absent key.
    const std::string strings[] = {"", "{\"puzles\":[]}", "ñandú 中文", std::string("nul\0inside", 10),
                                   "'); DROP TABLE prefs; --"};
    OpenWorld();
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_TRUE(PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]));
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]));
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_TRUE(PlayerPrefs::SetString("string" + std::to_string(i), strings[i]));
    EXPECT_TRUE(PlayerPrefs::SetInt("key' OR '1'='1", 7));

    OpenWorld();
    // The fallback 42 is none of the stored numbers, so a lost key cannot pass for a stored one.
    // The string loop uses "default" in the same way, which tells a stored empty string from a
    // missing key.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(PlayerPrefs::GetFloat("float" + std::to_string(i), 42.f), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("string" + std::to_string(i), "default"), strings[i]);
    EXPECT_EQ(PlayerPrefs::GetInt("key' OR '1'='1"), 7);
    // The shorter name was never written, so a value here would mean that the quotes in the longer
    // key had altered the query.
    EXPECT_EQ(PlayerPrefs::GetInt("key"), 0);
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    OpenWorld();
    PlayerPrefs::SetInt("language", 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("language", 9.f), 9.f);
    EXPECT_EQ(PlayerPrefs::GetString("language", "none"), "none");
    // Presence does not depend on type: the key exists although two of the typed reads fell back
    // to their defaults.
    EXPECT_TRUE(PlayerPrefs::HasKey("language"));

    // Writing another type replaces the key, in this run and the next.
    PlayerPrefs::SetString("language", "Spanish");
    OpenWorld();
    EXPECT_EQ(PlayerPrefs::GetInt("language", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("language"), "Spanish");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllAreDurable) {
    OpenWorld();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.f);
    PlayerPrefs::SetString("c", "3");
    EXPECT_TRUE(PlayerPrefs::DeleteKey("a"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(PlayerPrefs::DeleteKey("never-written"));
    OpenWorld();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetFloat("b"), 2.f);

    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    // Checked once in the same run and again after reopening, because the values in memory and
    // those in the file must both be gone.
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    OpenWorld();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    // A write after clearing shows that the store is still usable and not only empty.
    PlayerPrefs::SetInt("after", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

TEST_F(PlayerPrefsTest, EveryWriteIsReported) {
    OpenWorld();
    // Declared before the subscription, so the vector outlives the handler that refers to it.
    std::vector<std::pair<std::string, std::string>> seen;
    engine::Subscription sub =
        store().changed.Subscribe([&](const std::string& k, const std::string& v) { seen.emplace_back(k, v); });
    PlayerPrefs::SetInt("graphics_quality", 2);
    PlayerPrefs::SetFloat("music_volume", 0.1f);
    PlayerPrefs::SetFloat("sensibility", 15.f);
    PlayerPrefs::SetString("hints_data", "{}");
    PlayerPrefs::DeleteKey("graphics_quality");
    PlayerPrefs::DeleteKey("graphics_quality");  // already gone: nothing to report
    PlayerPrefs::DeleteAll();
    // Values arrive as text in short form, so 0.1f is "0.1" and 15.f is "15", and a deletion
    // arrives as an empty string. Clearing reports each remaining key once, in name order: three
    // entries here, because "graphics_quality" was already deleted.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"graphics_quality", "2"}, {"music_volume", "0.1"}, {"sensibility", "15"}, {"hints_data", "{}"},
        {"graphics_quality", ""},  {"hints_data", ""},      {"music_volume", ""},  {"sensibility", ""},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(PlayerPrefsTest, MissingDataFolderIsCreatedOnFirstWrite) {
    const fs::path nested = scratch_ / "new/data/folder";
    testing_support::EnvGuard env("NIVALOR_DATA_DIR", nested.c_str());
    // A local World is used because OpenWorld would set the scratch folder explicitly and bypass
    // the environment variable.
    engine::World world;
    EXPECT_TRUE(PlayerPrefs::SetInt("Age", 18));
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
}

// A file that is not a database, and a database whose pages were overwritten, are both
// kept aside byte for byte; the store starts empty and works durably.
TEST_F(PlayerPrefsTest, DamagedDatabaseIsMovedAsideAndTheStoreStartsFresh) {
    auto garbage = [&] { std::ofstream(dbFile(), std::ios::binary) << std::string(5000, '\x5a'); };
    auto corruptPages = [&] {
        {
            // This World lives in its own block so that the database is closed before the file is
            // overwritten below.
            engine::World w;
            ASSERT_TRUE(w.Service<engine::DataFolder>().Set(scratch_.path()));
            for (int i = 0; i < 200; ++i) w.Service<PrefsStore>().SetString("k" + std::to_string(i), "value");
        }
        // Keep the 100-byte header (so it still reads as a database) and smash the rest.
        std::fstream f(dbFile(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        // The junk has exactly the length of the rest of the file, so the size stays right and
        // only the contents are wrong.
        const std::string junk(static_cast<size_t>(fs::file_size(dbFile())) - 100, '\xff');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    };
    // The two lambdas have different types, so they are wrapped in std::function to share one
    // list.
    for (auto damage : {std::function<void()>(garbage), std::function<void()>(corruptPages)}) {
        // Clears what the previous round left, so that the count of one below refers to this round
        // alone.
        for (auto& name : AsideFiles()) fs::remove(scratch_ / name);
        fs::remove(dbFile());
        damage();
        std::ifstream in(dbFile(), std::ios::binary);
        // The damaged bytes are copied before the World opens, because opening the store moves the
        // file away.
        const std::string damaged((std::istreambuf_iterator<char>(in)), {});

        LogCapture log;
        OpenWorld();
        // In the second round "k1" had been written before the damage, so getting the default
        // shows that the store really started empty.
        EXPECT_EQ(PlayerPrefs::GetInt("k1", -5), -5);
        EXPECT_FALSE(PlayerPrefs::HasKey("k1"));
        EXPECT_TRUE(store().durable());
        EXPECT_NE(log.all().find("damaged"), std::string::npos) << log.all();

        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream kept(scratch_ / aside[0], std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), damaged);

        EXPECT_TRUE(PlayerPrefs::SetInt("fresh", 1));
        OpenWorld();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        // The new file opens normally in the next run: had it been taken for damaged again, there
        // would be a second file aside.
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

// With no database to be had, the run still works from memory and says its writes
// were not stored.
TEST_F(PlayerPrefsTest, UnopenableDatabaseWorksFromMemoryAndReportsFailure) {
    // The folder is not empty, so it cannot simply be replaced or removed to make room for a
    // database.
    fs::create_directories(dbFile() / "occupied");  // a folder where the database should be
    LogCapture log;
    OpenWorld();
    EXPECT_FALSE(store().durable());
    // The result is false because nothing reached the disk, yet the next line reads the value back
    // from memory.
    EXPECT_FALSE(PlayerPrefs::SetInt("a", 3));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    EXPECT_NE(log.all().find("cannot open"), std::string::npos) << log.all();
    EXPECT_TRUE(AsideFiles().empty());  // not damage: nothing is moved
    EXPECT_TRUE(fs::is_directory(dbFile() / "occupied"));
}

}  // namespace
