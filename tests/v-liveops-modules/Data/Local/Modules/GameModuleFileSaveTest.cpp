/*
 * Boots a project whose module component names just a reader, a writer and a remover, and checks
 * the services the container then offers. The project file is written into a temporary folder, the
 * boot makes running services from the inactive templates, and the test casts the resolved
 * interfaces back to their concrete types to inspect them. Nothing is loaded or saved here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Remover/Dummy/LocalDataRemoverDummy.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"
#include "v-liveops-modules/Code/Data/Local/Modules/GameModuleFileSave.h"
#include "engine/di/ProjectContext.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

class GameModuleFileSaveTest : public testsupport::WorldTest {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("liveops-filesave-module-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    engine::DiResult Boot(const std::string& objects) {
        // The temporary stream closes the file at the end of this statement, so Boot reads
        // complete text.
        std::ofstream(dir / "project.json") << R"({"format": 1, "index": 0, "name": "Project", "objects": [)" << objects
                                            << "]}";
        return engine::ProjectContext::Boot(world, dir / "project.json");
    }
    engine::Container& container() { return world.Service<engine::Container>(); }
};

TEST_F(GameModuleFileSaveTest, BindsTheBackEndsOfItsTemplates) {
    // Reader and writer both have encrypt turned off, and the test sets up no cipher key.
    engine::DiResult boot = Boot(R"(
      {"id": "context", "components": [{"type": "GameModuleFileSave", "fields": {
         "dataReader": {"ref": "reader"}, "dataWriter": {"ref": "writer"}, "dataRemover": {"ref": "remover"}}}]},
      {"id": "reader", "active": false, "components": [{"type": "LocalDataReaderJSON", "fields": {"encrypt": false}}]},
      {"id": "writer", "active": false, "components": [{"type": "LocalDataWriterJson", "fields": {"encrypt": false}}]},
      {"id": "remover", "active": false, "components": [{"type": "LocalDataRemoverDummy"}]})");
    ASSERT_TRUE(boot.ok()) << boot.message();
    for (auto type : {std::type_index(typeid(liveops::ILocalDataIOReader)), std::type_index(typeid(liveops::ILocalDataIOWriter)),
                      std::type_index(typeid(liveops::ILocalDataIORemover))})
        EXPECT_TRUE(container().IsMade(type)) << type.name();

    // The service is the running copy, not the inactive template, and keeps its settings.
    auto* writer = dynamic_cast<liveops::LocalDataWriterJson*>(container().Resolve<liveops::ILocalDataIOWriter>());
    // The cast gives null for any other writer type, and the lines below dereference the result.
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->gameObject().activeInHierarchy());
    EXPECT_FALSE(writer->encrypt);
    auto* reader = dynamic_cast<liveops::LocalDataReaderJSON*>(container().Resolve<liveops::ILocalDataIOReader>());
    ASSERT_NE(reader, nullptr);
    // The two settings have to agree: a reader that expects encrypted text could not read what a
    // plain writer stores.
    EXPECT_EQ(reader->encrypt, writer->encrypt);
    // The remover's type comes from the template, so a project can choose a dummy without a change
    // to the module.
    EXPECT_NE(dynamic_cast<liveops::LocalDataRemoverDummy*>(container().Resolve<liveops::ILocalDataIORemover>()), nullptr);
}

}  // namespace
