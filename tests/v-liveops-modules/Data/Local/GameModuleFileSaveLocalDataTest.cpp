/*
 * Boots a project context from a JSON object list written to disk and checks that the save-data
 * services are bound, wired to one another and able to work together. The boot turns inactive
 * templates into services in the container, and one world step then runs the start hooks. After
 * that a value is created through the module manager, saved through the saver and read back from
 * disk by a separate reader.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SaveDataFixture.h"
#include "engine/di/ProjectContext.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/Modules/GameModuleFileSaveLocalData.h"

namespace liveops {
namespace {

class GameModuleFileSaveLocalDataTest : public testing::DataWorldTest {
protected:
    // The caller passes the bare object list and this adds the project envelope. The stream is a
    // temporary, so the file is flushed and closed at the end of that statement, before Boot opens
    // it.
    engine::DiResult Boot(const std::string& objects) {
        std::ofstream(dir / "project.json") << R"({"format": 1, "index": 0, "name": "Project", "objects": [)" << objects
                                            << "]}";
        return engine::ProjectContext::Boot(*world, dir / "project.json");
    }
    engine::Container& container() { return world->Service<engine::Container>(); }
};

TEST_F(GameModuleFileSaveLocalDataTest, WiresTheServicesThatThenStartLoadAndSave) {
    // The key has to be ready before the step below, where the first load and save run.
    CriptoSaveLoad::Initialize();
    // Each "ref" names the id of another object in this list. The service objects are inactive
    // templates, while "hooks" is active so that its components start with the world.
    engine::DiResult boot = Boot(R"(
      {"id": "context", "components": [{"type": "GameModuleFileSaveLocalData", "fields": {
         "dataReader": {"ref": "reader"}, "dataWriter": {"ref": "writer"}, "dataRemover": {"ref": "remover"},
         "dataModule": {"ref": "module"}, "dataSerializer": {"ref": "serializer"},
         "loadLocalService": {"ref": "loader"}, "saveLocalService": {"ref": "saver"},
         "mergerLocalService": {"ref": "merger"}, "initializeLocalService": {"ref": "initializer"},
         "eraserLocalService": {"ref": "eraser"}}}]},
      {"id": "hooks", "components": [{"type": "InitializeLocalDataOnStart"}, {"type": "LoadLocalDataOnAfterInitialize"},
         {"type": "SaveAllLocalDataOnLoad"}, {"type": "LoadAllLocalDataBeforeSave"}]},
      {"id": "reader", "active": false, "components": [{"type": "LegacyLocalDataReaderJSON"}]},
      {"id": "writer", "active": false, "components": [{"type": "LocalDataWriterJson"}]},
      {"id": "remover", "active": false, "components": [{"type": "LocalDataRemoverJSON"}]},
      {"id": "module", "active": false, "components": [{"type": "LocalDataModule"}], "children": [
         {"id": "data", "components": [{"type": "LocalSaveDataContainer", "fields": {
            "localSaveData": {"saveDataModuleName": "Data"}}}]}]},
      {"id": "serializer", "active": false, "components": [{"type": "LocalDataSerializer"}]},
      {"id": "loader", "active": false, "components": [{"type": "SingleModuleLocalDataLoader"}]},
      {"id": "saver", "active": false, "components": [{"type": "SingleModuleLocalDataSaver"}]},
      {"id": "merger", "active": false, "components": [{"type": "SingleModuleLocalDataMerger"}]},
      {"id": "initializer", "active": false, "components": [{"type": "DummyLocalDataInitializer"}]},
      {"id": "eraser", "active": false, "components": [{"type": "SingleModuleLocalDataEraser"}]})");
    ASSERT_TRUE(boot.ok()) << boot.message();

    auto* module = container().Resolve<ILocalDataModuleManager>();
    // The cast to the concrete loader gives access to the fields whose wiring is checked next.
    auto* loader = dynamic_cast<SingleModuleLocalDataLoader*>(container().Resolve<ILocalDataLoader>());
    ASSERT_TRUE(module && loader);
    // Comparing pointers shows that the loader was given the very instance the container hands
    // out, not a second copy.
    EXPECT_EQ(loader->dataIOReader, container().Resolve<ILocalDataIOReader>());
    EXPECT_EQ(loader->localDataModuleManager, module);
    ASSERT_EQ(module->SaveDatas().size(), 1u);
    EXPECT_EQ(module->SaveDatas()[0]->saveDataModuleName, "Data");
    // IsMade is asked instead of Resolve, so the check does not itself request the services.
    for (auto type : {std::type_index(typeid(ILocalDataSerializer)), std::type_index(typeid(ILocalDataInitializer)),
                      std::type_index(typeid(ILocalDataEraser)), std::type_index(typeid(ILocalDataSaver)),
                      std::type_index(typeid(ILocalDataMerger))})
        EXPECT_TRUE(container().IsMade(type)) << type.name();

    world->Step();  // start: initialise, load, and (no kept key in this run) save
    EXPECT_TRUE(container().Resolve<ILocalDataInitializer>()->Initialized());
    EXPECT_TRUE(std::filesystem::exists(dir / "Data.json"));
    // Nothing is stored under "coins" yet, so this creates the entry with the value 4 for the next
    // save to write.
    module->GetData("coins", 4);
    container().Resolve<ILocalDataSaver>()->SaveLocalData();
    LocalDataReaderJSON reader;
    auto stored = reader.Load("Data");
    ASSERT_TRUE(stored);
    // The size is asserted first because the next line indexes element 0.
    ASSERT_EQ(stored->serializedData.serializedStoredIntData.size(), 1u);
    EXPECT_EQ(stored->serializedData.serializedStoredIntData[0]->Content(), 4);
}

}  // namespace
}  // namespace liveops
