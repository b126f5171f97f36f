/*
 * Saves modules through the JSON, binary and preference back-ends, loads them again and compares
 * the result, and feeds the readers damaged input that must be refused yet kept. The usual path is
 * a module from SampleModule, a writer, a reader given the same module name, and then
 * ExpectSameLists or a comparison of JSON texts. Tests on the BackendsTest fixture share a data
 * folder, the preferences and an encryption key that must be initialized before an encrypted save
 * or load. The format tests skip the folder and key and call the record conversion functions
 * directly, partly on bytes that BinaryBytes builds by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "SaveDataFixture.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SecretStore.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Binary/LocalDataReaderBinary.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Prefs/LocalDataReaderPrefs.h"
#include "v-liveops-modules/Code/Data/Local/IO/Remover/Json/LocalDataRemoverJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Binary/LocalDataWriterBinary.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Prefs/LocalDataWriterPrefs.h"
#include "v-liveops-modules/Code/Data/Local/Legacy/LegacyLocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataBinary.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {
namespace {

// A module with one value of each type, two of them under nested parents, serialized.
std::shared_ptr<LocalSaveData> SampleModule(const std::string& name = "Data") {
    auto m = std::make_shared<LocalSaveData>(name);
    m->GetLocalData<int32_t>("coins", -7);
    m->GetLocalData<bool>("seen", true);
    auto p = m->GetParentData("Profile");
    // 2^40 does not fit in 32 bits: code that narrowed it would bring back 0, so a mix-up of the
    // long and int forms shows at once.
    m->GetLocalData<int64_t>("played", int64_t{1} << 40, p.get());
    auto q = m->GetParentData("Colours", p.get());
    // The quote and the line break need escaping in JSON, and the last two bytes are one UTF-8
    // character that must not be split or changed.
    m->GetLocalData<std::string>("name", "Bl\"ue\n\xC3\xB1", q.get());
    // 0.1 has no exact float value, so a text form that writes too few digits would read back as a
    // different number.
    m->GetLocalData<float>("volume", 0.1f);
    // The comparisons below read the serialized lists and not the tree, so the lists have to be
    // filled before the module is handed out.
    LocalDataSerializer().SerializeData(*m);
    return m;
}

// Compares names, then each listed record's kind and labels in order, then only the first value of
// each type. Both modules need at least one record of each of the five types, because element 0 is
// read without a check. Tests that care about later values compare the JSON texts as well.
void ExpectSameLists(const LocalSaveData& a, const LocalSaveData& b) {
    EXPECT_EQ(a.saveDataModuleName, b.saveDataModuleName);
    auto la = a.serializedData.AllListed(), lb = b.serializedData.AllListed();
    // Stops this helper, not the calling test, when the sizes differ; otherwise the loop could
    // index past the end of lb.
    ASSERT_EQ(la.size(), lb.size());
    for (size_t i = 0; i < la.size(); ++i) {
        EXPECT_EQ(la[i]->kind(), lb[i]->kind());
        EXPECT_EQ(la[i]->label, lb[i]->label);
        EXPECT_EQ(la[i]->prefix, lb[i]->prefix);
        EXPECT_EQ(la[i]->m_fullLabel, lb[i]->m_fullLabel);
    }
    const auto& sa = a.serializedData;
    const auto& sb = b.serializedData;
    EXPECT_EQ(sa.serializedStoredIntData[0]->Content(), sb.serializedStoredIntData[0]->Content());
    EXPECT_EQ(sa.serializedStoredBoolData[0]->Content(), sb.serializedStoredBoolData[0]->Content());
    EXPECT_EQ(sa.serializedStoredLongData[0]->Content(), sb.serializedStoredLongData[0]->Content());
    EXPECT_EQ(sa.serializedStoredStringData[0]->Content(), sb.serializedStoredStringData[0]->Content());
    EXPECT_EQ(sa.serializedStoredFloatData[0]->Content(), sb.serializedStoredFloatData[0]->Content());
}

class BackendsTest : public testing::DataWorldTest {
protected:
    // gtest builds a new fixture object for each test, so this runs again before every test body,
    // after the constructor of the base class.
    BackendsTest() { CriptoSaveLoad::Initialize(); }
    std::string ReadFile(const std::string& name) { return engine::ReadWholeFile(dir / name).bytes; }
    void WriteFile(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next line runs. Binary mode keeps line breaks and control bytes as given.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    bool AnyUnreadable(const std::string& prefix) {
        // rfind with position 0 is a starts-with test. The part of the name after the dash is left
        // open, so "Data.json" matches any copy set aside for that file but not Data.json itself.
        for (const auto& f : FilesInFolder())
            if (f.rfind(prefix + ".unreadable-", 0) == 0) return true;
        return false;
    }
};

TEST_F(BackendsTest, EncryptedJsonRoundTripDirtyFlagAndMarker) {
    auto module = SampleModule();
    LocalDataWriterJson writer;
    std::vector<bool> dirty;
    int completed = 0;
    auto s1 = writer.OnIsDirty().Subscribe([&](bool d) { dirty.push_back(d); });
    auto s2 = writer.OnSaveDataCompleted().Subscribe([&] { ++completed; });
    ASSERT_TRUE(writer.Save(*module, "Data"));
    // Removes the file behind the writer's back, so the second save has unchanged content but
    // nothing on disk.
    std::filesystem::remove(dir / "Data.json");
    ASSERT_TRUE(writer.Save(*module, "Data"));
    // The first save has nothing to compare with and counts as dirty. The second is clean although
    // the file is gone, so the comparison is with what this writer saved before and not with the
    // disk.
    EXPECT_EQ(dirty, (std::vector<bool>{true, false}));
    // Completion is reported for both saves; the dirty flag only informs and does not decide
    // whether a save happens.
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "Data.json"));  // written again although unchanged
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DontCheckLegacyData"), 1);
    std::string stored = ReadFile("Data.json");
    EXPECT_EQ(stored.find('{'), std::string::npos);  // enciphered Base64, not JSON
    EXPECT_TRUE(CriptoSaveLoad::FromBase64(stored));

    LocalDataReaderJSON reader;
    int loaded = 0, failed = 0;
    auto s3 = reader.OnLoadDataCompleted().Subscribe([&] { ++loaded; });
    auto s4 = reader.OnLoadDataFailed().Subscribe([&] { ++failed; });
    auto back = reader.Load("Data");
    ASSERT_TRUE(back);
    ExpectSameLists(*module, *back);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(BackendsTest, DirtyIsComparedPerModule) {
    LocalDataWriterJson writer;
    std::vector<bool> dirty;
    auto s = writer.OnIsDirty().Subscribe([&](bool d) { dirty.push_back(d); });
    auto a = SampleModule("A"), b = SampleModule("B");
    // The names alternate on purpose. A writer that remembered just its latest text would compare
    // A with B each time and report four dirty saves instead of two. The && chain keeps the order
    // and stops at the first save that fails.
    ASSERT_TRUE(writer.Save(*a, "A") && writer.Save(*b, "B") && writer.Save(*a, "A") && writer.Save(*b, "B"));
    EXPECT_EQ(dirty, (std::vector<bool>{true, true, false, false}));
}

TEST_F(BackendsTest, MissingFileFailsWithoutCompletion) {
    LocalDataReaderJSON reader;
    int loaded = 0, failed = 0;
    auto s1 = reader.OnLoadDataCompleted().Subscribe([&] { ++loaded; });
    auto s2 = reader.OnLoadDataFailed().Subscribe([&] { ++failed; });
    EXPECT_EQ(reader.Load("Nothing"), nullptr);
    WriteFile("Empty.json", "");
    EXPECT_EQ(reader.Load("Empty"), nullptr);
    EXPECT_EQ(loaded, 0);
    // A file that does not exist and one of zero length count alike: each gives null and one
    // failure event, with no completion event.
    EXPECT_EQ(failed, 2);
}

TEST_F(BackendsTest, UnreadableFileIsMovedAsideBeforeAnySave) {
    LocalDataWriterJson writer;
    ASSERT_TRUE(writer.Save(*SampleModule(), "Data"));
    const std::string original = ReadFile("Data.json");

    // a lost key: the next run has another key and cannot read the file
    Restart();
    // Has to come before Initialize, which would otherwise pick up the stored key again and leave
    // the file readable.
    ASSERT_TRUE(engine::SecretStore::Current().Delete(CriptoSaveLoad::Settings().keyEntryName));
    CriptoSaveLoad::Initialize();
    LocalDataReaderJSON reader;
    int failed = 0;
    auto s = reader.OnLoadDataFailed().Subscribe([&] { ++failed; });
    EXPECT_EQ(reader.Load("Data"), nullptr);
    EXPECT_EQ(failed, 1);
    // The load itself moves the file, before any writer exists, so a later save under the same
    // name cannot overwrite the only copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "Data.json"));
    ASSERT_TRUE(AnyUnreadable("Data.json"));
    LocalDataWriterJson next;
    ASSERT_TRUE(next.Save(LocalSaveData("Data"), "Data"));
    for (const auto& f : FilesInFolder()) {
        // The copy set aside must still hold the old bytes after the new save, so the data can be
        // recovered if the key turns up. The earlier AnyUnreadable check makes sure that this loop
        // has a file to compare.
        if (f.rfind("Data.json.unreadable-", 0) == 0) { EXPECT_EQ(ReadFile(f), original); }
    }

    // damaged text: moved aside too, and its content never reaches the log
    WriteFile("Other.json", "{\"saveDataModuleName\": \"private-text\", \"serializedData\": 5}");
    LocalDataReaderJSON plain;
    // Without encryption the text goes straight to the JSON parser. It is well-formed JSON, but
    // serializedData is a number where a record is needed, so this is a refusal by structure and
    // not by syntax.
    plain.encrypt = false;
    EXPECT_EQ(plain.Load("Other"), nullptr);
    EXPECT_TRUE(AnyUnreadable("Other.json"));
    EXPECT_FALSE(logs.Contains("private-text"));
}

TEST_F(BackendsTest, ModuleNamesNeverLeaveTheDataFolder) {
    LocalDataWriterJson json;
    LocalDataWriterBinary binary;
    LocalDataWriterPrefs prefs;
    LocalDataReaderJSON reader;
    LocalDataRemoverJSON remover;
    auto module = SampleModule();
    // Covers a step up, a subfolder, an empty name, the parent folder itself, a dot inside a plain
    // name and a control character. Writers, reader and remover are each tried, since each one
    // turns the name into a file or key by itself.
    for (const char* bad : {"../escape", "a/b", "", "..", "name.json", "x\n"}) {
        EXPECT_FALSE(json.Save(*module, bad)) << bad;
        EXPECT_FALSE(binary.Save(*module, bad)) << bad;
        EXPECT_FALSE(prefs.Save(*module, bad)) << bad;
        EXPECT_EQ(reader.Load(bad), nullptr) << bad;
        EXPECT_FALSE(remover.Erase(bad)) << bad;
    }
    // This is where "../escape" would land if it were joined to the data folder and given the JSON
    // extension.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape.json"));
    // The preferences are matched by prefix because SQLite can keep side files, such as a journal,
    // next to the database under a longer name.
    for (const auto& f : FilesInFolder())  // nothing but the preferences and the secret store
        EXPECT_TRUE(f.rfind("prefs.sqlite3", 0) == 0 || f == "secrets.json") << f;
}

TEST_F(BackendsTest, PreferenceFormIsPlainJsonWithoutFileOrMarker) {
    auto module = SampleModule();
    LocalDataWriterPrefs writer;
    ASSERT_TRUE(writer.Save(*module, "Data"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Data.json"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DontCheckLegacyData"));
    // The preference holds the very text that the golden file test pins, so a change to that
    // format changes stored preferences too.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Data"), RecordToJsonText(*module, true));
    LocalDataReaderPrefs reader;
    auto back = reader.Load("Data");
    ASSERT_TRUE(back);
    ExpectSameLists(*module, *back);

    engine::PlayerPrefs::SetString("Bad", "{not json");
    EXPECT_EQ(reader.Load("Bad"), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Bad"));
    // The rejected text moves to a second key with a fixed suffix, the counterpart of moving a
    // file aside, and the original key is freed for the next save.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bad.unreadable"), "{not json");
}

TEST_F(BackendsTest, BinaryRestoresTreeListsLookupAndMergeTypes) {
    auto module = SampleModule();
    // Builds the lookup from the lists while they hold only the five sample records. The record
    // pushed next is therefore listed but not looked up, which is why 5 entries and not 6 are
    // expected after loading.
    module->serializedData.LoadStoredSerializedData();
    module->serializedData.serializedStoredIntData.push_back(
        LocalDataInt::Record("old", "", "old", 3, MergeType::Local));  // a record not in the tree
    LocalDataWriterBinary writer;
    ASSERT_TRUE(writer.Save(*module, "Data"));
    LocalDataReaderBinary reader;
    auto back = reader.Load("Data");
    ASSERT_TRUE(back);
    EXPECT_EQ(RecordToJsonText(*back), RecordToJsonText(*module));
    EXPECT_EQ(back->serializedData.storedDataFromDeserialization.size(), 5u);
    // the tree is back, and its values are the listed nodes themselves
    auto profile = std::dynamic_pointer_cast<LocalDataParent>(back->FindStored("Profile"));
    ASSERT_TRUE(profile);
    // Compares pointers, not values: tree and list must share one node, or a change made through
    // the tree would not show in the list.
    EXPECT_EQ(profile->Find("played"), back->serializedData.serializedStoredLongData[0]);
    // The sample value was made without naming a merge type and the extra record names Local. Two
    // different results in one list show that the type is stored per record and not filled in by
    // the reader.
    EXPECT_EQ(back->serializedData.serializedStoredIntData[0]->mergeType(), MergeType::Greater);
    EXPECT_EQ(back->serializedData.serializedStoredIntData[1]->mergeType(), MergeType::Local);
    EXPECT_EQ(back->serializedData.serializedStoredFloatData[0]->Content(), 0.1f);
}

// A save never writes what its own reader refuses: NaN and the infinities come back as
// they went, through every back-end, also from a binary record saved again as JSON.
TEST_F(BackendsTest, NonFiniteFloatsRoundTripThroughEveryBackend) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1.5f};
    auto module = std::make_shared<LocalSaveData>("Floats");
    for (size_t i = 0; i < std::size(values); ++i) module->GetLocalData<float>("f" + std::to_string(i), values[i]);
    module->GetLocalData<int32_t>("coins", 4);
    LocalDataSerializer().SerializeData(*module);
    // Checks one loaded module against the values by position, so the order of the list has to
    // survive as well. The form name tells which back-end failed.
    auto expectFloats = [&](const std::shared_ptr<LocalSaveData>& back, const char* form) {
        ASSERT_TRUE(back) << form;
        const auto& floats = back->serializedData.serializedStoredFloatData;
        ASSERT_EQ(floats.size(), std::size(values)) << form;
        for (size_t i = 0; i < std::size(values); ++i) {
            // NaN compares unequal to everything, itself included, so it needs its own test.
            if (std::isnan(values[i])) EXPECT_TRUE(std::isnan(floats[i]->Content())) << form;
            else EXPECT_EQ(floats[i]->Content(), values[i]) << form;
        }
        // An ordinary value beside the floats shows that their special spelling does not disturb
        // what follows.
        EXPECT_EQ(back->serializedData.serializedStoredIntData[0]->Content(), 4) << form;
    };

    for (bool encrypt : {true, false}) {
        LocalDataWriterJson writer;
        // Writer and reader must use the same setting; the second round overwrites the encrypted
        // file of the first with plain text.
        writer.encrypt = encrypt;
        ASSERT_TRUE(writer.Save(*module, "Floats"));
        LocalDataReaderJSON reader;
        reader.encrypt = encrypt;
        expectFloats(reader.Load("Floats"), encrypt ? "encrypted json" : "json");
        EXPECT_FALSE(AnyUnreadable("Floats.json"));
    }
    LocalDataWriterPrefs prefs;
    ASSERT_TRUE(prefs.Save(*module, "Floats"));
    expectFloats(LocalDataReaderPrefs().Load("Floats"), "preferences");

    LocalDataWriterBinary binary;
    ASSERT_TRUE(binary.Save(*module, "Bin"));
    auto fromBinary = LocalDataReaderBinary().Load("Bin");
    expectFloats(fromBinary, "binary");
    LocalDataWriterJson again;
    // The module now comes from the binary reader and not from GetLocalData, so this checks that a
    // loaded record can be written again in the other form.
    ASSERT_TRUE(again.Save(*fromBinary, "Bin"));
    expectFloats(LocalDataReaderJSON().Load("Bin"), "binary saved as json");
    EXPECT_FALSE(AnyUnreadable("Bin.json"));
}

// The JSON form is a stored file format: member names, their order and the spelling of
// values are pinned by a golden file, which must also load as written.
TEST(JsonFormat, MatchesTheGoldenFileAndReadsIt) {
    // Found relative to the path of this source file, so the source tree must be present where the
    // test runs.
    const auto golden = std::filesystem::path(__FILE__).parent_path() / "data" / "golden-Data.json";
    const std::string expected = engine::ReadWholeFile(golden).bytes;
    // Stops with a clear failure when the golden file gives no text, before an empty text is
    // compared and parsed.
    ASSERT_FALSE(expected.empty());
    LocalSaveData record("Data");
    auto& s = record.serializedData;
    s.serializedStoredIntData.push_back(LocalDataInt::Record("coins", "", "coins", -7, MergeType::Local));
    s.serializedStoredBoolData.push_back(LocalDataBool::Record("seen", "", "seen", true, MergeType::Local));
    s.serializedStoredLongData.push_back(
        LocalDataLong::Record("played", "Profile", "Profile/played", int64_t{1} << 40, MergeType::Local));
    s.serializedStoredStringData.push_back(
        LocalDataString::Record("name", "Profile/Colours", "Profile/Colours/name", "Blue", MergeType::Local));
    // 0.5 is exact in binary, so its decimal spelling leaves no room for rounding, unlike the 0.1
    // of the sample module.
    s.serializedStoredFloatData.push_back(LocalDataFloat::Record("volume", "", "volume", 0.5f, MergeType::Local));
    // JSON has no number for NaN, so its spelling is a choice of this format and has to be pinned
    // as well.
    s.serializedStoredFloatData.push_back(LocalDataFloat::Record(
        "drift", "", "drift", std::numeric_limits<float>::quiet_NaN(), MergeType::Local));
    // Compares the whole text: a changed member order or spacing fails here even if the reader
    // would accept it.
    EXPECT_EQ(RecordToJsonText(record, true), expected);

    // Parses the golden text and not the text just produced, which keeps files already on players'
    // devices in view when both directions change together.
    RecordRead read = RecordFromJsonText(expected, "golden-Data.json");
    ASSERT_TRUE(read) << read.error;
    const auto& back = read.record->serializedData;
    EXPECT_EQ(read.record->saveDataModuleName, "Data");
    EXPECT_EQ(back.serializedStoredLongData[0]->Content(), int64_t{1} << 40);
    EXPECT_EQ(back.serializedStoredStringData[0]->m_fullLabel, "Profile/Colours/name");
    EXPECT_EQ(back.serializedStoredFloatData[0]->Content(), 0.5f);
    EXPECT_TRUE(std::isnan(back.serializedStoredFloatData[1]->Content()));
}

TEST(BinaryFormat, RejectsEveryTruncationAndMalformedInput) {
    auto module = SampleModule();
    std::string good = RecordToBinary(*module);
    ASSERT_TRUE(RecordFromBinary(good));
    // Tries each shorter length, from nothing up to one byte missing. With the extra byte tried
    // next, this means a record must end exactly where its data ends.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(RecordFromBinary(good.substr(0, n))) << n;
    EXPECT_FALSE(RecordFromBinary(good + "x"));
    std::string badMagic = good;
    badMagic[0] = 'X';
    // Asks for the reason too, so that a refusal for some unrelated cause does not pass.
    EXPECT_NE(RecordFromBinary(badMagic).error.find("signature"), std::string::npos);
    // flip every byte in turn: never a crash, and whatever still reads is a whole record
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // XOR with 0xFF changes all eight bits, so the byte is different whatever it was: 0x00
        // becomes 0xFF.
        bad[i] = static_cast<char>(bad[i] ^ 0xFF);
        BinaryRead r = RecordFromBinary(bad);
        // A flip inside a value may still decode, so both outcomes are allowed, but the result and
        // the error text must agree: a record comes without an error and a refusal comes with one.
        EXPECT_TRUE(r ? r.error.empty() : !r.error.empty());
    }
}

// The written form shares prefixes, leaves out full labels that are prefix + label and
// the list entries that follow the tree: every other shape must still come back whole.
TEST(BinaryFormat, CompactFormKeepsEveryShape) {
    // One way to bend the sample module. The shapes capture nothing, which lets the lambdas
    // convert to a plain function pointer.
    struct Case {
        const char* name;
        void (*shape)(LocalSaveData&);
    };
    // Each case breaks a regularity that the compact form could rely on. In the last one the label
    // becomes "coins2" while the full label stays as it was, so it can no longer be rebuilt from
    // prefix and label.
    const Case cases[] = {
        {"lookup rebuilt from the lists", [](LocalSaveData& m) { m.serializedData.LoadStoredSerializedData(); }},
        {"records outside the tree, own full labels",
         [](LocalSaveData& m) {
             // The first record repeats a full label of the tree with another value and merge
             // type. The second has an empty full label despite its label "old", and goes to the
             // front so that the list no longer follows the order of the tree.
             auto& s = m.serializedData;
             s.serializedStoredLongData.push_back(
                 LocalDataLong::Record("played", "Profile", "Profile/played", 5, MergeType::Server));
             s.serializedStoredIntData.insert(s.serializedStoredIntData.begin(),
                                              LocalDataInt::Record("old", "", "", 3, MergeType::Local));
             // Runs after both changes, so the lookup is built from lists that include the new
             // records.
             s.LoadStoredSerializedData();
         }},
        {"lookup under keys of its own",
         [](LocalSaveData& m) {
             m.serializedData.LoadStoredSerializedData();
             // The key differs from the record's full label, and the record is in no list, so both
             // have to be written out in full.
             m.serializedData.storedDataFromDeserialization["renamed"] =
                 LocalDataString::Record("gone", "", "gone", "only here", MergeType::Greater);
         }},
        {"stale full label in the tree", [](LocalSaveData& m) { m.storedData[0]->label = "coins2"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = SampleModule();
        c.shape(*module);
        const std::string bytes = RecordToBinary(*module);
        BinaryRead back = RecordFromBinary(bytes);
        ASSERT_TRUE(back) << back.error;
        ExpectSameLists(*module, *back.record);
        EXPECT_EQ(RecordToJsonText(*back.record), RecordToJsonText(*module));
        const auto& want = module->serializedData.storedDataFromDeserialization;
        const auto& got = back.record->serializedData.storedDataFromDeserialization;
        ASSERT_EQ(got.size(), want.size());
        // Walks both lookups in step. The equal sizes asserted before keep the second iterator in
        // range, and both must iterate in the same order.
        for (auto a = want.begin(), b = got.begin(); a != want.end(); ++a, ++b) {
            EXPECT_EQ(a->first, b->first);
            EXPECT_EQ(a->second->m_fullLabel, b->second->m_fullLabel);
        }
        EXPECT_EQ(back.record->storedData[0]->label, module->storedData[0]->label);
        EXPECT_EQ(back.record->storedData[0]->m_fullLabel, module->storedData[0]->m_fullLabel);
        // Writing what was read must change nothing, so repeated load and save cannot make a file
        // drift or grow.
        EXPECT_EQ(RecordToBinary(*back.record), bytes);  // and it writes the same bytes again
    }
}

// The writer compares and copies labels a word at a time: labels, prefixes and values of
// every length around the word sizes, prefixes that differ from the one before in a single
// byte, and full labels one byte away from prefix + label must all come back exactly.
TEST(BinaryFormat, TextsOfEveryLengthAndOneByteDifferencesComeBack) {
    LocalSaveData module("Lengths");
    auto& strings = module.serializedData.serializedStoredStringData;
    for (size_t n = 0; n <= 20; ++n) {
        // Both texts have n bytes, so the joined full label has 2n, and lengths on either side of
        // 4, 8 and 16 all occur.
        const std::string label(n, static_cast<char>('a' + n)), base(n, 'p');
        for (size_t k = 0; k <= n; ++k) {
            std::string prefix = base;
            // For n = 3 the prefixes are qpp, pqp, ppq and ppp, so the differing byte visits each
            // position within a word.
            if (k < n) prefix[k] = 'q';  // k == n: the plain prefix again
            const std::string full = prefix + label;
            strings.push_back(LocalDataString::Record(label, prefix, full, std::string(k + n, 'v'), MergeType::Greater));
            // With n = 0 there is no byte to change, and the remainder below would divide by zero.
            if (full.empty()) continue;
            std::string offByOne = full;
            // Flips the lowest bit. For n = 3 and k = 2, ppqddd becomes pppddd, a change in the
            // prefix part; for k = 3, pppddd becomes pppedd, a change in the first byte of the
            // label part.
            offByOne[k % full.size()] ^= 1;
            strings.push_back(LocalDataString::Record(label, prefix, offByOne, label, MergeType::Local));
        }
    }
    BinaryRead back = RecordFromBinary(RecordToBinary(module));
    ASSERT_TRUE(back) << back.error;
    const auto& got = back.record->serializedData.serializedStoredStringData;
    // The loops make 231 regular records and 230 altered ones, 461 in all; position i must be the
    // same record on both sides.
    ASSERT_EQ(got.size(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i]->label, strings[i]->label);
        EXPECT_EQ(got[i]->prefix, strings[i]->prefix);
        EXPECT_EQ(got[i]->m_fullLabel, strings[i]->m_fullLabel);
        EXPECT_EQ(got[i]->m_storedValue, strings[i]->m_storedValue);
        EXPECT_EQ(got[i]->mergeType(), strings[i]->mergeType());
    }
}

// Hand-made binary records: a chain of parents `depth` deep, or one parent holding
// `values` int values, in the first version of the binary form (files written before the
// second must keep loading).
struct BinaryBytes {
    // The signature and version byte 1 are in place from the start, so the first thing a caller
    // appends is the module name.
    std::string out = std::string("NVSD") + '\x01';
    void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        // Writes the lowest byte first whatever the machine's own byte order: 40001, which is
        // 0x9C41, becomes 41 9C 00 00.
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(const std::string& t) {
        // The length counts bytes and no terminator follows: "v1" becomes 02 00 00 00 and the two
        // letters.
        U32(static_cast<uint32_t>(t.size()));
        out += t;
    }
    // Writes only the part that both node kinds share: kind, label, empty prefix and full label.
    // The caller must append the rest at once: a child count and child indexes for kind 1, or a
    // 32-bit value and one more byte for kind 2.
    void Node(uint8_t kind, const std::string& label) {
        U8(kind);
        Text(label);
        Text("");
        Text(label);
    }
    // Closes a record and must come last. The listed ints are taken to be nodes 1 to intListCount,
    // right behind the root. Tail(2) writes 1, 0, 2, 1, 2 and then five zeros: four empty lists
    // and the lookup count.
    void Tail(uint32_t intListCount) {
        U32(1);  // one root: node 0
        U32(0);
        U32(intListCount);
        for (uint32_t i = 0; i < intListCount; ++i) U32(i + 1);
        for (int list = 0; list < 4; ++list) U32(0);
        U32(0);  // no lookups
    }
    // Node i is a parent whose single child is node i + 1, and the leaf comes last. Chain(2) has
    // three nodes: p0 points to 1, p1 points to 2, and node 2 is the leaf, held by the tree but in
    // no list.
    static std::string Chain(uint32_t depth) {
        BinaryBytes b;
        b.Text("Deep");
        b.U32(depth + 1);
        for (uint32_t i = 0; i < depth; ++i) {
            b.Node(1, "p" + std::to_string(i));
            b.U32(1);
            b.U32(i + 1);
        }
        b.Node(2, "leaf");
        b.U32(7);
        b.U8(0);
        b.Tail(0);
        return b.out;
    }
    // Node 0 is the parent and node i + 1 is the value i with label "v" and i, so the child
    // indexes and the int list name the same nodes in the same order.
    static std::string Wide(uint32_t values) {
        BinaryBytes b;
        b.Text("Wide");
        b.U32(values + 1);
        b.Node(1, "parent");
        b.U32(values);
        for (uint32_t i = 0; i < values; ++i) b.U32(i + 1);
        for (uint32_t i = 0; i < values; ++i) {
            b.Node(2, "v" + std::to_string(i));
            b.U32(i);
            b.U8(0);
        }
        b.Tail(values);
        return b.out;
    }
};

TEST_F(BackendsTest, BinaryNestingIsCappedAndWideParentsReadWhole) {
    const uint32_t cap = static_cast<uint32_t>(BinaryLimits::kMaxDepth);
    EXPECT_TRUE(RecordFromBinary(BinaryBytes::Chain(cap)));
    // One level past the cap pins the exact limit, given that the cap itself was accepted; 40000
    // levels would strain a reader that followed the chain to its end before checking.
    for (uint32_t depth : {cap + 1, 40000u}) {
        BinaryRead deep = RecordFromBinary(BinaryBytes::Chain(depth));
        EXPECT_FALSE(deep) << depth;
        EXPECT_NE(deep.error.find("nested deeper than"), std::string::npos) << deep.error;
    }
    // A refused file is moved aside, as every unreadable save is.
    WriteFile("Deep.varnholt", BinaryBytes::Chain(40000));
    EXPECT_EQ(LocalDataReaderBinary().Load("Deep"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "Deep.varnholt"));
    EXPECT_TRUE(AnyUnreadable("Deep.varnholt"));

    // One parent with 60,000 values: read whole (in linear time; see the benchmark), and
    // the loaded record saves and loads again in the JSON form.
    WriteFile("Wide.varnholt", BinaryBytes::Wide(60000));
    auto wide = LocalDataReaderBinary().Load("Wide");
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->serializedData.serializedStoredIntData.size(), 60000u);
    auto parent = std::dynamic_pointer_cast<LocalDataParent>(wide->FindStored("parent"));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->localDatas().size(), 60000u);
    LocalDataWriterJson json;
    ASSERT_TRUE(json.Save(*wide, "Wide"));
    auto again = LocalDataReaderJSON().Load("Wide");
    ASSERT_TRUE(again);
    // The last listed value is v59999, so this shows that both the number and the order survived
    // the change of form.
    EXPECT_EQ(again->serializedData.serializedStoredIntData.back()->Content(), 59999);

    // Two children of one parent under one label are still refused.
    std::string twins = BinaryBytes::Wide(2);
    // The size is passed because the literal contains zero bytes, at which a plain C string would
    // end.
    const std::string v1("\x02\0\0\0v1", 6);
    // The first match is the label of the second value, and its full label stays v1. The clash is
    // thus in the labels alone, and the equal length leaves the rest of the record in place.
    twins.replace(twins.find(v1), v1.size(), std::string("\x02\0\0\0v0", 6));
    EXPECT_NE(RecordFromBinary(twins).error.find("share a label"), std::string::npos);
}

TEST_F(BackendsTest, CorruptBinaryFileIsMovedAside) {
    // Signature and version are valid, so the refusal has to come from the content: read as a
    // length, "garb" asks for about 1.65 billion bytes where three remain.
    WriteFile("Data.varnholt", "NVSD\x01garbage");
    LocalDataReaderBinary reader;
    int failed = 0;
    auto s = reader.OnLoadDataFailed().Subscribe([&] { ++failed; });
    EXPECT_EQ(reader.Load("Data"), nullptr);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(AnyUnreadable("Data.varnholt"));
}

TEST_F(BackendsTest, SaveClearsTemporariesOfACrashedSave) {
    WriteFile(".Data.json.0123456789abcdef.atomic-tmp", "half a save");
    // Proves that the name is recognised as a temporary; otherwise the loop at the end would pass
    // even if the file were still there.
    ASSERT_TRUE(engine::IsAtomicTempFileName(".Data.json.0123456789abcdef.atomic-tmp"));
    LocalDataWriterJson writer;
    ASSERT_TRUE(writer.Save(*SampleModule(), "Data"));
    for (const auto& f : FilesInFolder()) EXPECT_FALSE(engine::IsAtomicTempFileName(f)) << f;
}

TEST_F(BackendsTest, RemoverErasesEveryStoredForm) {
    auto module = SampleModule();
    LocalDataWriterJson json;
    LocalDataWriterBinary binary;
    LocalDataWriterPrefs prefs;
    ASSERT_TRUE(json.Save(*module, "Data") && binary.Save(*module, "Data") && prefs.Save(*module, "Data"));
    LocalDataRemoverJSON remover;
    EXPECT_TRUE(remover.HasStoredData("Data"));
    EXPECT_TRUE(remover.Erase("Data"));
    EXPECT_FALSE(remover.HasStoredData("Data"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Data"));
    // Erasing again returns false because nothing is left, so the result says whether something
    // was removed.
    EXPECT_FALSE(remover.Erase("Data"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("DontCheckLegacyData"));  // the marker stays
}

// ---- the older layout

const char* kOlderText = R"({"serializedStoredIntData":[{"label":"coins","prefix":"","m_fullLabel":"stale","m_storedValue":7}],
 "serializedStoredBoolData":[],"serializedStoredLongData":[],
 "serializedStoredStringData":[{"label":"name","prefix":"Profile_","m_fullLabel":"x","m_storedValue":"Blue"}],
 "serializedStoredFloatData":[]})";

TEST_F(BackendsTest, OlderLayoutIsConvertedIntoTheLoadedModule) {
    WriteFile("Progress.json", kOlderText);  // plain text: deciphering fails and the text is parsed as it is
    LegacyLocalDataReaderJSON reader;
    auto record = reader.Load("Progress");
    ASSERT_TRUE(record);
    // The older text carries no module name, so it must come from the name given to Load.
    EXPECT_EQ(record->saveDataModuleName, "Progress");
    const auto& s = record->serializedData;
    ASSERT_EQ(s.serializedStoredIntData.size(), 1u);
    EXPECT_EQ(s.serializedStoredIntData[0]->label, "coins");
    EXPECT_EQ(s.serializedStoredIntData[0]->prefix, "");
    // The stored full label was "stale": the converter works it out anew from prefix and label and
    // ignores the old one.
    EXPECT_EQ(s.serializedStoredIntData[0]->m_fullLabel, "coins");
    EXPECT_EQ(s.serializedStoredIntData[0]->Content(), 7);
    ASSERT_EQ(s.serializedStoredStringData.size(), 1u);
    // The old prefix "Profile_" and the label "name" are joined into one label.
    EXPECT_EQ(s.serializedStoredStringData[0]->label, "Profile_name");
    EXPECT_EQ(s.serializedStoredStringData[0]->m_fullLabel, "Profile_name");
    EXPECT_TRUE(s.serializedStoredBoolData.empty() && s.serializedStoredLongData.empty() &&
                s.serializedStoredFloatData.empty());

    // found again by the lookup of the same label path
    record->serializedData.LoadStoredSerializedData();
    auto profile = record->GetParentData("Profile");
    // A miss would give the default passed here, so "Blue" shows that the joined label was matched
    // to the value under its parent.
    EXPECT_EQ(record->GetLocalData<std::string>("name", "", profile.get())->Content(), "Blue");
}

TEST_F(BackendsTest, CurrentLayoutIsReadByContentWithOrWithoutMarker) {
    auto module = SampleModule("Data");
    const std::string text = RecordToJsonText(*module) + "\n\x01garbage";  // stray bytes after the last }
    for (bool marker : {true, false}) {
        if (marker) engine::PlayerPrefs::SetInt("DontCheckLegacyData", 1);
        else engine::PlayerPrefs::DeleteKey("DontCheckLegacyData");
        // Enciphers the text directly because the JSON writer would set the marker itself and
        // would not leave stray bytes behind the record.
        WriteFile("Data.json", CriptoSaveLoad::Encrypt(text));
        LegacyLocalDataReaderJSON reader;
        auto record = reader.Load("Data");
        ASSERT_TRUE(record) << marker;
        ExpectSameLists(*module, *record);
    }
}

TEST_F(BackendsTest, LegacyReaderRejectsUnrecognisedText) {
    LegacyLocalDataReaderJSON reader;
    reader.encrypt = false;
    // In turn: an object with no known member, no JSON at all, an unknown member, and text that
    // ends in a brace but starts as an array.
    for (const char* text : {"{}", "no braces at all", "{\"other\": 1}", "[1,2]}"}) {
        WriteFile("Data.json", text);
        EXPECT_EQ(reader.Load("Data"), nullptr) << text;
        EXPECT_TRUE(AnyUnreadable("Data.json")) << text;
        // Clears the copies of this round, so that the check in the next round can only be met by
        // a newly moved file.
        for (const auto& f : FilesInFolder())
            if (f.rfind("Data.json.unreadable-", 0) == 0) std::filesystem::remove(dir / f);
    }
}

}  // namespace
}  // namespace liveops
