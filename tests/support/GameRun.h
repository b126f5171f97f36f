#pragma once
// A whole game run in-process: the headless driver's session over the real assets,
// with a fresh data folder, stepped by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace testsupport {

inline std::filesystem::path FreshDataDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("nivalor-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

class GameRun {
public:
    explicit GameRun(const app::Script& script = {}, std::filesystem::path dataDir = FreshDataDir(),
                     std::string assetsDir = {}, int firstScene = 0)
        : dataDir_(std::move(dataDir)), cleanup_{dataDir_},
          session_(Options(dataDir_, std::move(assetsDir), firstScene)) {
        std::string error;
        booted_ = session_.Boot(script, &error);
        EXPECT_TRUE(booted_) << error;
    }
    ~GameRun() = default;

    engine::World& world() { return session_.world(); }
    engine::Trace& trace() { return session_.trace(); }
    app::GameSession& session() { return session_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Step();
    }
    void Seconds(double s) { world().Advance(s); }
    // Steps until `done` holds; false after `seconds` of unscaled time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
        const double end = world().time().unscaledTime + seconds;
        while (!done()) {
            if (world().time().unscaledTime >= end) return false;
            world().Step();
        }
        return true;
    }
    // Lines of kind `ev` traced so far.
    std::vector<nlohmann::ordered_json> Lines(std::string_view ev) {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& l : trace().lines())
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // Steps until scene `index` has loaded; false after `seconds`.
    bool UntilScene(int index, double seconds = 30) {
        return StepUntil([&] { return world().loadedScene() && world().loadedScene()->buildIndex() == index &&
                                      !world().loadPending(); },
                         seconds);
    }
    double Now() { return world().time().unscaledTime; }

private:
    static app::RunOptions Options(const std::filesystem::path& dataDir, std::string assetsDir, int firstScene) {
        app::RunOptions o;
        o.firstScene = firstScene;
        o.dataDir = dataDir.string();
        o.assetsDir = std::move(assetsDir);
        o.echoLog = false;
        return o;
    }
    // Removes the data folder after the session (declared before it, so destroyed after).
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    std::filesystem::path dataDir_;
    Cleanup cleanup_;
    app::GameSession session_;
    bool booted_ = false;
};

}  // namespace testsupport
