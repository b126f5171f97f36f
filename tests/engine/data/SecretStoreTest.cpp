/*
 * Checks that secrets written through one store are read back by the next, and that their file
 * stays private, is kept when it cannot be read and is set aside when damaged. OpenWorld in the
 * fixture ends the running world and starts another over the same scratch folder, which plays the
 * part of a program restart. A store reference is therefore good until the next OpenWorld call.
 * The last test covers random text and bytes and needs no world.
 */
#include "engine/data/SecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ScratchFolder.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SecureRandom.h"

namespace {
using engine::SecretStore;
using testing_support::LogCapture;
using testing_support::ScratchFolder;
namespace fs = std::filesystem;

// The mask drops the file type bits, so a regular file gives 0600 and not 0100600. A failed stat
// leaves the zeroed struct, and the result is 0.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class SecretStoreTest : public ::testing::Test {
protected:
    SecretStore& OpenWorld() {
        // The old world ends before the next is built, so two stores are not open on the same
        // file.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        EXPECT_TRUE(world_->Service<engine::DataFolder>().Set(scratch_.path()));
        return world_->Service<SecretStore>();
    }
    fs::path file() const { return scratch_ / "secrets.json"; }

    ScratchFolder scratch_;
    // Declared after the folder, so the world is destroyed before its folder is removed.
    std::unique_ptr<engine::World> world_;
};

TEST_F(SecretStoreTest, SetGetDeleteSurviveIntoTheNextRun) {
    // The explicit length of 14 (4 raw bytes and 10 characters) keeps the leading zero byte, where
    // a plain C string would end at once and be empty.
    const std::string key("\x00\x01\xfe\xff key bytes", 14);
    SecretStore& first = OpenWorld();
    EXPECT_FALSE(first.Get("save_key").has_value());
    ASSERT_TRUE(first.Set("save_key", key));
    ASSERT_TRUE(first.Set("other", "v"));
    EXPECT_EQ(first.Get("save_key"), key);

    SecretStore& second = OpenWorld();
    EXPECT_EQ(second.Get("save_key"), key);
    ASSERT_TRUE(second.Delete("other"));
    EXPECT_TRUE(second.Delete("never-set"));

    SecretStore& third = OpenWorld();
    EXPECT_FALSE(third.Get("other").has_value());
    EXPECT_EQ(third.Get("save_key"), key);
    EXPECT_FALSE(third.Set("", "v"));
    EXPECT_EQ(ScratchFolder::Names(scratch_.path()), std::set<std::string>{"secrets.json"});
}

TEST_F(SecretStoreTest, FileIsReadableByItsOwnerOnly) {
    // With no mask to strip permission bits, 0600 must come from the store itself.
    const mode_t oldMask = ::umask(0);
    SecretStore& store = OpenWorld();
    ASSERT_TRUE(store.Set("save_key", "k"));
    EXPECT_EQ(ModeOf(file()), 0600u);

    // A copy left open to others is restricted as soon as it is read.
    ::chmod(file().c_str(), 0644);
    EXPECT_EQ(OpenWorld().Get("save_key"), "k");
    EXPECT_EQ(ModeOf(file()), 0600u);
    ::umask(oldMask);
}

// A file that cannot be read for a moment (here: a folder in its place, which even the
// superuser cannot read as a file) is never replaced: Set and Delete refuse, and a later
// call reads it again.
TEST_F(SecretStoreTest, AFileThatCannotBeReadIsLeftAloneAndReadAgainLater) {
    ASSERT_TRUE(OpenWorld().Set("save_key", "kept"));
    fs::rename(file(), scratch_ / "away");
    fs::create_directory(file());
    LogCapture log;
    SecretStore& store = OpenWorld();
    EXPECT_FALSE(store.Readable());
    EXPECT_FALSE(store.Get("save_key").has_value());
    EXPECT_FALSE(store.Set("save_key", "new"));
    EXPECT_FALSE(store.Delete("save_key"));
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_NE(log.all().find("left as it is"), std::string::npos) << log.all();
    for (auto& name : ScratchFolder::Names(scratch_.path())) EXPECT_FALSE(name.starts_with("secrets.json.damaged-"));

    fs::remove(file());
    fs::rename(scratch_ / "away", file());
    // Still the same store object: recovery needs no new world.
    EXPECT_TRUE(store.Readable());
    EXPECT_EQ(store.Get("save_key"), "kept");
}

TEST_F(SecretStoreTest, DamagedFileIsKeptAsideAndNeverLogged) {
    std::ofstream(file()) << R"({"save_key": "not hex: hunter2"})";
    LogCapture log;
    SecretStore& store = OpenWorld();
    EXPECT_FALSE(store.Get("save_key").has_value());
    ASSERT_TRUE(store.Set("save_key", "hunter3"));
    // The shared prefix catches both the text in the damaged file and the newly set value.
    EXPECT_EQ(log.all().find("hunter"), std::string::npos) << log.all();
    EXPECT_NE(log.all().find("damaged"), std::string::npos) << log.all();

    int aside = 0;
    for (auto& name : ScratchFolder::Names(scratch_.path())) aside += name.starts_with("secrets.json.damaged-");
    EXPECT_EQ(aside, 1);
}

TEST(SecureRandom, AlphanumericAndBytes) {
    auto a = engine::SecureRandom::Alphanumeric(64);
    auto b = engine::SecureRandom::Alphanumeric(64);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 64u);
    EXPECT_NE(*a, *b);
    for (char c : *a) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    // An empty string, not an empty optional, which would compare unequal.
    EXPECT_EQ(engine::SecureRandom::Alphanumeric(0), "");
    auto bytes = engine::SecureRandom::Bytes(32);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 32u);
}

}  // namespace
