/*
 * Checks how save texts are enciphered and where the key lives between runs. Initialize looks for
 * a kept key, makes one if there is none, and reports a store it cannot read. Restart stands for
 * the next run, so a test calls Initialize again after it. Without Initialize, the default key
 * from the settings is used. Key and settings are static state of CriptoSaveLoad, so a test that
 * changes the settings has to put them back.
 */
#include <gtest/gtest.h>

#include "SaveDataFixture.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SecretStore.h"
#include "engine/data/AtomicFile.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

namespace liveops {
namespace {

using CriptoTest = testing::DataWorldTest;

// The cast matters: isalnum is undefined for negative values, which a plain char can hold.
bool IsKeyText(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

TEST_F(CriptoTest, FirstRunMakesAndKeepsKeySecondRunLoadsIt) {
    const std::string entry = CriptoSaveLoad::Settings().keyEntryName;
    EXPECT_FALSE(CriptoSaveLoad::Encrypted());
    CriptoSaveLoad::Initialize();
    // Encrypted stays false during the run that makes the key and turns true once an existing key
    // has been loaded.
    EXPECT_FALSE(CriptoSaveLoad::Encrypted());
    auto kept = engine::SecretStore::Current().Get(entry);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(IsKeyText(*kept));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(entry));
    // Enciphered in the first run and read in the second, so the first run must already work with
    // the key it keeps.
    std::string cipher = CriptoSaveLoad::Encrypt("hello");

    Restart();
    CriptoSaveLoad::Initialize();
    EXPECT_TRUE(CriptoSaveLoad::Encrypted());
    EXPECT_EQ(CriptoSaveLoad::Decrypt(cipher), "hello");
    // the key never reaches the log
    EXPECT_FALSE(logs.Contains(*kept));
}

// The per-install key, and every enciphered save, survive a secret store that cannot be
// read for a moment: the set-up fails, saves and loads fail without touching the files,
// and the next run finds the old key.
TEST_F(CriptoTest, AnUnreadableSecretStoreFailsTheSetUpAndLosesNothing) {
    CriptoSaveLoad::Initialize();
    LocalDataWriterJson writer;
    LocalSaveData module("Data");
    module.GetLocalData<int32_t>("coins", 5);
    // The module is serialised before it is saved, since the final check reads the value back from
    // the serialised lists.
    LocalDataSerializer().SerializeData(module);
    ASSERT_TRUE(writer.Save(module, "Data"));
    const std::string saved = engine::ReadWholeFile(dir / "Data.json").bytes;
    const auto secrets = dir / "secrets.json";
    const std::string keyFile = engine::ReadWholeFile(secrets).bytes;

    Restart();
    std::filesystem::rename(secrets, dir / "away");
    // Takes the name of the real file, which waits under "away". The store therefore finds
    // something that it cannot read, which must not be treated as a first run: a new key would
    // make Data.json undecipherable.
    std::filesystem::create_directory(secrets);  // unreadable as a file, even to the superuser
    CriptoSaveLoad::Initialize();
    EXPECT_TRUE(CriptoSaveLoad::KeyUnavailable());
    EXPECT_TRUE(logs.Contains("the save-file key set-up failed"));
    EXPECT_EQ(LocalDataReaderJSON().Load("Data"), nullptr);
    EXPECT_FALSE(LocalDataWriterJson().Save(module, "Data"));
    EXPECT_EQ(engine::ReadWholeFile(dir / "Data.json").bytes, saved);  // neither moved aside nor replaced
    EXPECT_TRUE(std::filesystem::is_directory(secrets));

    Restart();
    // The directory has to go first, because a file cannot be renamed onto it.
    std::filesystem::remove(secrets);
    std::filesystem::rename(dir / "away", secrets);
    CriptoSaveLoad::Initialize();
    EXPECT_FALSE(CriptoSaveLoad::KeyUnavailable());
    // Identical bytes show that the failed run did not lead to a new key.
    EXPECT_EQ(engine::ReadWholeFile(secrets).bytes, keyFile);
    auto back = LocalDataReaderJSON().Load("Data");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->serializedData.serializedStoredIntData[0]->Content(), 5);
}

TEST_F(CriptoTest, KeyInPreferencesIsUsedAndMovedToSecretStore) {
    const std::string entry = CriptoSaveLoad::Settings().keyEntryName;
    // 26 letters and 6 digits give the 32 characters of a key.
    const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
    ASSERT_TRUE(engine::PlayerPrefs::SetString(entry, key));
    CriptoSaveLoad::Initialize();
    // True already after the first Initialize, because the key was found and not made.
    EXPECT_TRUE(CriptoSaveLoad::Encrypted());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(entry));
    EXPECT_EQ(engine::SecretStore::Current().Get(entry), key);
    EXPECT_FALSE(logs.Contains(key));
}

TEST_F(CriptoTest, RoundTripsEveryLengthAroundBlocks) {
    CriptoSaveLoad::Initialize();
    // The last text is split into pieces because a hex escape takes in as many hex digits as
    // follow: the "a" would otherwise become part of the \xB1 before it.
    for (std::string text : {std::string(), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
                             std::string(17, 'z'), std::string(32, 'w'), std::string("\xC3\xB1" "and" "\xC3\xBA")}) {
        auto cipher = CriptoSaveLoad::TryEncrypt(text);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->find('\n'), std::string::npos);
        EXPECT_EQ(CriptoSaveLoad::Encrypt(text), *cipher);  // deterministic
        // A full extra block is added when the text already ends on a block edge: 15 bytes give
        // 16, 16 give 32, 17 give 32, and the empty text gives 16.
        EXPECT_EQ(CriptoSaveLoad::FromBase64(*cipher)->size(), (text.size() / 16 + 1) * 16);  // always padded
        EXPECT_EQ(CriptoSaveLoad::Decrypt(*cipher), text);
    }
}

TEST_F(CriptoTest, DecryptFailuresReturnInputAndLogWithoutContent) {
    // the default key, so the deciphered block below (and its bad padding) is always the same
    for (std::string bad : {std::string("not base64 {secret}"), std::string("QUJD"),  // 3 bytes: not a block
                            CriptoSaveLoad::ToBase64(std::string(16, '\x01'))}) {  // wrong padding
        EXPECT_FALSE(CriptoSaveLoad::TryDecrypt(bad));
        // Decrypt hands its input back on failure, so a caller that must tell failure from success
        // needs TryDecrypt.
        EXPECT_EQ(CriptoSaveLoad::Decrypt(bad), bad);
    }
    EXPECT_TRUE(logs.Contains("Error Decrypt "));
    EXPECT_FALSE(logs.Contains("{secret}"));
    EXPECT_EQ(CriptoSaveLoad::DecryptString("", ""), "");
}

TEST_F(CriptoTest, DefaultKeyComesFromSettingsAndKeyLengthIsChecked) {
    CipherSettings original = CriptoSaveLoad::Settings();
    CipherSettings custom = original;
    // AES accepts keys of 16, 24 or 32 bytes; the 5 bytes of "short" further down are therefore
    // refused.
    custom.defaultKey = "0123456789abcdef";  // 16 bytes: AES-128
    CriptoSaveLoad::Configure(custom);
    std::string withCustom = CriptoSaveLoad::Encrypt("text");
    CriptoSaveLoad::Configure(original);
    EXPECT_NE(CriptoSaveLoad::Encrypt("text"), withCustom);

    custom.defaultKey = "short";
    CriptoSaveLoad::Configure(custom);
    EXPECT_FALSE(CriptoSaveLoad::TryEncrypt("text"));
    CriptoSaveLoad::Configure(original);
}

TEST(Base64, StrictDecoding) {
    EXPECT_EQ(CriptoSaveLoad::ToBase64("Ma"), "TWE=");
    EXPECT_EQ(CriptoSaveLoad::FromBase64("TWFu"), "Man");
    EXPECT_EQ(CriptoSaveLoad::FromBase64("TQ=="), "M");
    // In order: a length that is no multiple of four, data after padding, too few bits for one
    // byte, padding in the middle, and a line break.
    for (const char* bad : {"TWF", "TW=u", "T===", "TQ==TQ==", "TW\nu"}) EXPECT_FALSE(CriptoSaveLoad::FromBase64(bad)) << bad;
}

}  // namespace
}  // namespace liveops
