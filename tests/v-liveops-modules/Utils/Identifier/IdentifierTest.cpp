/*
 * Checks that MD5 digests come out as dashed upper-case hex and that the installation identifier
 * is such a digest, without its dashes, of a value held in the secret store. Each simulated run is
 * a scoped World whose DataFolder is pointed at a temporary folder before the identifier is asked
 * for. Using the same folder again stands for a restart, a different folder for another
 * installation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "v-liveops-modules/Code/Utils/Identifier/Encrypting.h"
#include "v-liveops-modules/Code/Utils/Identifier/Identifier.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/data/SecretStore.h"

namespace {

namespace fs = std::filesystem;
using liveops::Encrypting;
using liveops::Identifier;

fs::path TempFolder(const char* tag) {
    // The process id keeps parallel test runs apart. Leftovers under the same name are removed so
    // the installation starts out without a stored id; the folder itself is not created here.
    fs::path dir = fs::temp_directory_path() / ("liveops-id-" + std::string(tag) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

bool IsUpperHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

TEST(Encrypting, MD5InDashedUpperCaseForm) {
    struct Case {
        std::string text, md5;
    } cases[] = {
        {"", "D4-1D-8C-D9-8F-00-B2-04-E9-80-09-98-EC-F8-42-7E"},
        {"abc", "90-01-50-98-3C-D2-4F-B0-D6-96-3F-7D-28-E1-7F-72"},
        // Non-ASCII characters count as '?': "é" (two UTF-8 bytes) hashes like "?".
        {"\xC3\xA9", Encrypting::MD5("?")},
        {"a\xFF" "b", Encrypting::MD5("a?b")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encrypting::MD5(c.text), c.md5) << c.text;
        // Sixteen digest bytes give 32 hex digits plus 15 dashes between them, 47 characters.
        EXPECT_EQ(Encrypting::MD5(c.text).size(), 47u);
    }
}

TEST(Identifier, StableWithinAnInstallationAndDistinctAcrossInstallations) {
    const fs::path a = TempFolder("a"), b = TempFolder("b");
    std::string first, again;
    {
        engine::World world;
        // Set before unique(), so that the id is kept under folder a, where the second World below
        // finds it again.
        ASSERT_TRUE(world.Service<engine::DataFolder>().Set(a));
        first = Identifier::unique();
        EXPECT_TRUE(IsUpperHex32(first)) << first;
        EXPECT_EQ(Identifier::unique(), first);
        // The per-install id lives in the secret store, and the identifier is its digest.
        auto stored = world.Service<engine::SecretStore>().Get(Identifier::kInstallIdSecret);
        ASSERT_TRUE(stored.has_value());
        std::string digest = Encrypting::MD5(*stored);
        // Without the 15 dashes the 32 digits remain that IsUpperHex32 accepts.
        std::erase(digest, '-');
        EXPECT_EQ(digest, first);
    }
    {
        engine::World world;  // same installation, next run
        ASSERT_TRUE(world.Service<engine::DataFolder>().Set(a));
        again = Identifier::unique();
    }
    EXPECT_EQ(again, first);
    {
        engine::World world;  // another installation
        ASSERT_TRUE(world.Service<engine::DataFolder>().Set(b));
        EXPECT_NE(Identifier::unique(), first);
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

}  // namespace
