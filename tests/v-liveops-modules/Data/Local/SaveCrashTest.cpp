// A real child process saves over and over and is killed (SIGKILL) in the middle; the
// next run must load what it finds. The child is this test binary run again with one
// test selected and the data folder in the environment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "SaveDataFixture.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Binary/LocalDataReaderBinary.h"
#include "v-liveops-modules/Code/Data/Local/IO/Reader/Json/LocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Binary/LocalDataWriterBinary.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

namespace liveops {
namespace {

constexpr const char* kChildFolder = "NIVALOR_SAVE_CRASH_CHILD_DIR";

// The child's work: save a growing module in both forms until killed.
TEST(SaveCrashChild, SavesUntilKilled) {
    const char* folder = std::getenv(kChildFolder);
    if (!folder) GTEST_SKIP() << "runs only as the child of SaveCrash";
    engine::World world;
    ASSERT_TRUE(engine::DataFolder::Current().Set(folder));
    CriptoSaveLoad::Initialize();
    LocalDataWriterJson json;
    LocalDataWriterBinary binary;
    for (int32_t i = 0;; ++i) {
        LocalSaveData module("Data");
        module.GetLocalData<int32_t>("coins", i);
        module.GetLocalData<std::string>("padding", std::string(4096 + i % 512, 'p'));
        LocalDataSerializer().SerializeData(module);
        if (!json.Save(module, "Data") || !binary.Save(module, "Data")) std::_Exit(2);
    }
}

class SaveCrash : public testing::DataWorldTest {};

TEST_F(SaveCrash, AKilledSaverLeavesFilesTheNextRunLoads) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv(kChildFolder, dir.c_str(), 1);
            ::execl(self.c_str(), self.c_str(), "--gtest_filter=SaveCrashChild.SavesUntilKilled", nullptr);
            std::_Exit(127);
        }
        // Once both files are there (the first round also makes the key), let it save a
        // while longer, then kill it in the middle of a save.
        for (int wait = 0; wait < 2000 && !(std::filesystem::exists(dir / "Data.json") &&
                                            std::filesystem::exists(dir / "Data.varnholt"));
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + 37 * round));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << status;

        Restart();
        CriptoSaveLoad::Initialize();
        auto fromJson = LocalDataReaderJSON().Load("Data");
        auto fromBinary = LocalDataReaderBinary().Load("Data");
        ASSERT_TRUE(fromJson);
        ASSERT_TRUE(fromBinary);
        EXPECT_GE(fromJson->serializedData.serializedStoredIntData.at(0)->Content(), 0);
        EXPECT_GE(fromBinary->serializedData.serializedStoredIntData.at(0)->Content(), 0);
        for (const auto& f : FilesInFolder()) EXPECT_EQ(f.find(".unreadable-"), std::string::npos) << f;
    }
}

}  // namespace
}  // namespace liveops
