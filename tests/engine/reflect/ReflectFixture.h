/*
 * Gives a reflection test its own world and two records of what happens in it. SetUp points the
 * global gJournal at journal and adds a log sink that copies error lines into errors; TearDown
 * undoes both while those members still exist. Tests either switch the world to a numbered fixture
 * scene with LoadFixture, or write their own files with Scratch and Write, and then fetch objects
 * and components by name with Find and Get.
 */
#pragma once
// A world per test, the fixture folder, and the error lines logged meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "ProbeTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"

namespace reflect_test {

inline std::filesystem::path DataDir() { return std::filesystem::path(__FILE__).parent_path() / "data"; }

class ReflectTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    std::vector<std::string> errors;
    engine::World world;
    int sink = 0;

    void SetUp() override {
        gJournal = &journal;
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        gJournal = nullptr;
    }

    // Loads scene `index` of the fixture folder through the world's scene switch.
    bool LoadFixture(int index) {
        world.SetSceneSource(engine::MakeSceneSource(DataDir() / "scenes"));
        bool failed = false;
        auto sub = world.sceneLoadFailed.Subscribe([&](int, std::string) { failed = true; });
        world.LoadScene(index);
        world.Step();
        // The build index is compared as well as the failure flag, so a scene still loaded from an
        // earlier call does not count as success.
        return !failed && world.loadedScene() && world.loadedScene()->buildIndex() == index;
    }

    // A scratch assets folder (scenes/, prefabs/) unique to the test.
    std::filesystem::path Scratch() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        auto dir = std::filesystem::path(::testing::TempDir()) / "nivalor-reflect" / leaf;
        // A second call within one test empties the same folder again, so files of an earlier call
        // or run cannot be picked up.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        return dir;
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a load opens the file.
        std::ofstream(file) << text;
    }

    // The second argument lets the search find inactive objects, which the tests need for objects
    // such as Window.
    engine::GameObject* Find(const std::string& name) { return world.FindObject(name, true); }
    template <class T>
    T* Get(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

}  // namespace reflect_test
