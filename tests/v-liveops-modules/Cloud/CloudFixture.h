#pragma once
// A world per test with its data folder and its cloud backend in a scratch folder, the
// log captured, and helpers to build services with their fields set before they wake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "v-liveops-modules/Code/Utils/Logger/VLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"
#include "sdk/cloud/CloudBackend.h"

namespace cloudtest {

namespace fs = std::filesystem;

class CloudTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<engine::World> world;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("liveops-cloud-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        });
        NewWorld();
    }
    void TearDown() override {
        world.reset();
        engine::Log::RemoveSink(sink_);
        fs::remove_all(dir);
    }

    // A new run of the process on the same installation.
    void NewWorld() {
        world.reset();
        world = std::make_unique<engine::World>();
        ASSERT_TRUE(world->Service<engine::DataFolder>().Set(dir / "data"));
        backend().settings.root = dir / "cloud";
    }
    sdk::cloud::CloudBackend& backend() { return sdk::cloud::CloudBackend::Of(*world); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step();
    }
    void Seconds(double s) { world->Advance(s); }

    // Builds one object with the components made by `add`, waking them only when it
    // returns (so fields set inside are there at Awake).
    template <class Fn>
    engine::GameObject& Build(const std::string& name, Fn add) {
        world->BeginBuild();
        engine::GameObject& go = world->CreateGameObject(name);
        add(go);
        world->EndBuild();
        return go;
    }
    liveops::VLogger& Logger() {
        liveops::VLogger* logger = nullptr;
        Build("logger", [&](engine::GameObject& go) { logger = &go.AddComponent<liveops::VLogger>(); });
        return *logger;
    }

    void WriteServer(const engine::Json& values) {
        fs::create_directories(dir / "cloud");
        std::ofstream(dir / "cloud" / "remote_config_server.json") << values.dump();
    }

    std::vector<std::string> Lines(engine::LogLevel level) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& [l, t] : lines_)
            if (l == level) out.push_back(t);
        return out;
    }
    // Position of the first captured line containing `text` (any level), or -1.
    int IndexOf(const std::string& text) {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i].second.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& text) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [l, t] : lines_)
            if (t.find(text) != std::string::npos) ++n;
        return n;
    }
    bool Logged(const std::string& text) { return IndexOf(text) >= 0; }

    std::vector<engine::Json> JsonLines(const std::string& file) {
        std::vector<engine::Json> out;
        std::ifstream in(dir / "cloud" / file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(engine::Json::parse(line));
        return out;
    }

private:
    int sink_ = 0;
    std::mutex mutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace cloudtest
