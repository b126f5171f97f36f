/*
 * Runs the load, save and erase services through whole runs of the game and checks what ends up in
 * memory and on disk. A run initialises the cipher key, builds a rig and steps the world once;
 * Restart separates two runs, which then share what was stored. Results on disk are read by a
 * fresh reader, so that the rig's own state cannot hide a failed write.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "LocalDataRig.h"
#include "SaveDataFixture.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/SecretStore.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalSaveDataJson.h"

namespace liveops {
namespace {

class LocalDataServicesTest : public testing::DataWorldTest {
protected:
    // A run of the game: the cipher's key initialised, the rig built and started.
    std::unique_ptr<testing::LocalDataRig> StartRun(std::vector<std::string> modules = {"Data"}) {
        CriptoSaveLoad::Initialize();
        auto rig = std::make_unique<testing::LocalDataRig>(*world, std::move(modules));
        // One step is enough for initialise, load and the possible first save, so the caller gets
        // a rig that has finished starting.
        world->Step();
        return rig;
    }
    // What is stored for `name` (read back by a fresh reader).
    std::shared_ptr<LocalSaveData> Stored(const std::string& name) {
        LocalDataReaderJSON reader;
        auto record = reader.Load(name);
        // The record arrives as plain stored lists; this step makes the entries available to
        // FindSerializedData.
        if (record) record->serializedData.LoadStoredSerializedData();
        return record;
    }
    int StoredInt(const std::string& name, const std::string& fullLabel) {
        auto record = Stored(name);
        // A missing record and a failed lookup both end as -1, so tests using this helper should
        // store other numbers.
        auto value = record ? AsLocalData<int32_t>(record->serializedData.FindSerializedData(fullLabel)) : nullptr;
        return value ? value->Content() : -1;
    }
};

TEST_F(LocalDataServicesTest, FirstRunSavesAtOnceLaterRunsDoNot) {
    {
        // The inner scope ends the first rig before Restart begins the next run.
        auto rig = StartRun();
        EXPECT_TRUE(rig->initializer->Initialized());
        EXPECT_EQ(rig->writes, 1);  // no kept key: the load is followed by a save
        EXPECT_TRUE(std::filesystem::exists(dir / "Data.json"));
        rig->module->GetData("coins", 5);
        rig->saver->SaveLocalData();
    }
    Restart();
    auto rig = StartRun();
    EXPECT_EQ(rig->writes, 0);
    // The default passed is 0, so a 5 can only have come from storage.
    EXPECT_EQ(rig->module->GetData("coins", 0)->Content(), 5);
}

TEST_F(LocalDataServicesTest, SaveBeforeBindingKeepsStoredValues) {
    {
        auto rig = StartRun();
        rig->module->GetData("coins", 5);
        auto p = rig->module->GetParentData("Profile");
        rig->module->GetData("name", "Blue", p.get());
        rig->saver->SaveLocalData();
    }
    Restart();
    auto rig = StartRun();
    rig->saver->SaveLocalData();  // nothing bound yet in this run
    EXPECT_EQ(StoredInt("Data", "coins"), 5);
    auto stored = Stored("Data");
    ASSERT_TRUE(stored);
    // A full label is the parent's label, an underscore and the own label: "Profile" and "name"
    // give "Profile_name".
    EXPECT_EQ(AsLocalData<std::string>(stored->serializedData.FindSerializedData("Profile_name"))->Content(), "Blue");
}

TEST_F(LocalDataServicesTest, LostKeyKeepsOldFileAsideAndStartsFresh) {
    { auto rig = StartRun(); rig->module->GetData("coins", 5); rig->saver->SaveLocalData(); }
    Restart();
    // Without its key the file of the first run can no longer be decrypted, although it is still
    // there.
    ASSERT_TRUE(engine::SecretStore::Current().Delete(CriptoSaveLoad::Settings().keyEntryName));
    auto rig = StartRun();
    EXPECT_EQ(rig->writes, 1);  // a new key: saved at once, but not over the old file
    bool kept = false;
    // rfind with position 0 works as a starts-with test. The part after the dash is left open, and
    // one match among the files is enough.
    for (const auto& f : FilesInFolder()) kept |= f.rfind("Data.json.unreadable-", 0) == 0;
    EXPECT_TRUE(kept);
    // The old 5 is not carried over; the label starts again from the default.
    EXPECT_EQ(rig->module->GetData("coins", 0)->Content(), 0);
}

TEST_F(LocalDataServicesTest, UnreadableModuleDoesNotStopTheOthers) {
    CriptoSaveLoad::Initialize();
    {
        // B is written straight through the writer, with no rig, so its file exists before the run
        // under test.
        LocalSaveData b("B");
        b.serializedData.serializedStoredIntData.push_back(LocalDataInt::Record("n", "", "n", 9, MergeType::Local));
        LocalDataWriterJson writer;
        ASSERT_TRUE(writer.Save(b, "B"));
    }
    // A comes first in the module list, so its failure happens before B is loaded.
    std::ofstream(dir / "A.json") << "damaged";
    Restart();
    CriptoSaveLoad::Initialize();  // finds the kept key
    // StartRun would already step the world. Building the rig here leaves room to subscribe before
    // the load runs.
    testing::LocalDataRig rig(*world, {"A", "B"});
    int afterLoad = 0;
    auto s = rig.loader->OnAfterLoadEvent().Subscribe([&] { ++afterLoad; });
    world->Step();
    // The event is raised once for the whole load, not once for each of the two modules, and a
    // damaged file does not suppress it.
    EXPECT_EQ(afterLoad, 1);
    EXPECT_TRUE(rig.module->SaveDatas()[1]->HasSerializedData("n"));
    EXPECT_EQ(rig.module->SaveDatas()[0]->saveDataModuleName, "A");
}

TEST_F(LocalDataServicesTest, SecondLoadUpdatesBoundValuesInPlace) {
    auto rig = StartRun();
    auto coins = rig->module->GetData("coins", 1);
    rig->saver->SaveLocalData();
    // another copy of the data lands in storage (a restore, a cloud copy)
    {
        LocalSaveData other("Data");
        other.serializedData.serializedStoredIntData.push_back(
            LocalDataInt::Record("coins", "", "coins", 40, MergeType::Local));
        LocalDataWriterJson writer;
        ASSERT_TRUE(writer.Save(other, "Data"));
    }
    rig->loader->LoadLocalData();
    // Code that bound the value earlier keeps its pointer, so a load has to update that node
    // instead of replacing it.
    EXPECT_EQ(rig->module->GetData("coins", 0), coins);  // still the bound node
    EXPECT_EQ(coins->Content(), 40);
    coins->SetValue(41, true);
    rig->saver->SaveLocalData();
    // The saver must write the node that callers hold. A save from a separate loaded record would
    // store 40 here.
    EXPECT_EQ(StoredInt("Data", "coins"), 41);
}

TEST_F(LocalDataServicesTest, StoredUnderAnotherNameIsKeptUnderItsOwn) {
    {
        // The record calls itself "SomethingElse" but is saved under "Data", so the name inside
        // the file and the name asked for differ.
        LocalSaveData stray("SomethingElse");
        stray.serializedData.serializedStoredIntData.push_back(
            LocalDataInt::Record("coins", "", "coins", 3, MergeType::Local));
        CriptoSaveLoad::Initialize();
        LocalDataWriterJson writer;
        ASSERT_TRUE(writer.Save(stray, "Data"));
    }
    auto rig = StartRun();
    // The module keeps its own name, the odd one is logged, and the stored values are still taken
    // over.
    EXPECT_EQ(rig->module->CurrentSaveData()->saveDataModuleName, "Data");
    EXPECT_TRUE(logs.Contains("SomethingElse"));
    EXPECT_EQ(rig->module->GetData("coins", 0)->Content(), 3);
}

TEST_F(LocalDataServicesTest, IsDirtyStaysSetUntilCleared) {
    auto rig = StartRun();
    EXPECT_TRUE(rig->saver->IsDirty());  // the save that followed the first load
    rig->saver->SaveLocalData();         // unchanged text
    EXPECT_TRUE(rig->saver->IsDirty());
    rig->saver->SetIsDirty(false);
    rig->saver->SaveLocalData();
    EXPECT_FALSE(rig->saver->IsDirty());
    // A new label changes the text to be written, which is what sets the flag again.
    rig->module->GetData("coins", 2);
    rig->saver->SaveLocalData();
    EXPECT_TRUE(rig->saver->IsDirty());
}

TEST_F(LocalDataServicesTest, EraseReportsWhetherAnythingRemainsAndStopsShutdownSave) {
    auto rig = StartRun({"A", "B"});
    // Turned on first, so that the false checked below is a change made by the erase.
    rig->saver->SetServiceState(true);
    ASSERT_TRUE(std::filesystem::exists(dir / "A.json") && std::filesystem::exists(dir / "B.json"));
    EXPECT_TRUE(rig->eraser->EraseLocalData());
    EXPECT_FALSE(std::filesystem::exists(dir / "A.json") || std::filesystem::exists(dir / "B.json"));
    EXPECT_FALSE(rig->saver->serviceState());
    int before = rig->writes;
    // Disabling the saver is what sets off the shutdown save, when its conditions are met.
    rig->saver->SetEnabled(false);  // no shutdown save after an erase
    EXPECT_EQ(rig->writes, before);
    EXPECT_TRUE(rig->eraser->EraseLocalData());  // nothing left: still true
}

// Both conditions must hold: state without force and force without state give no write, and both
// together give exactly one.
TEST_F(LocalDataServicesTest, ShutdownSaveNeedsServiceStateAndForceFlag) {
    struct Case {
        bool state, force;
        int writes;
    };
    for (Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        auto rig = StartRun();
        rig->saver->SetServiceState(c.state);
        rig->saver->forceSaveOnDisable = c.force;
        // Starting the run may already have written, so only the difference made by disabling
        // counts.
        int before = rig->writes;
        rig->saver->SetEnabled(false);
        EXPECT_EQ(rig->writes - before, c.writes) << c.state << c.force;
        // Root is destroyed and the world stepped while the rig still exists, so the next case
        // builds its services without this case's ones beside them.
        world->Destroy(*rig->root);
        world->Step();
    }
}

}  // namespace
}  // namespace liveops
