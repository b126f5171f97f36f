/*
 * Gives a test an engine::World whose data folder is a private directory under the system temp
 * path, and records what the engine logs meanwhile. The constructor picks the directory, makes the
 * World and then points the current DataFolder at it. Restart repeats the last two steps on the
 * same directory, so a second World can read what the first one wrote.
 */
#pragma once
// A World whose data folder is a fresh temporary folder, and a log capture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"

namespace liveops::testing {

class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so the destructor has to remove it before the
        // members go.
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(engine::LogLevelName(level)) + ": " + std::string(text));
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    // Returns a copy made under the lock, so Contains and All walk the lines without holding it
    // while other code logs.
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(std::string_view part) {
        for (const auto& l : lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() {
        std::string all;
        for (const auto& l : lines()) all += l + "\n";
        return all;
    }

private:
    int id_ = 0;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class DataWorldTest : public ::testing::Test {
protected:
    DataWorldTest() {
        // The process id separates test processes running side by side, the counter separates
        // fixtures within one process.
        auto base = std::filesystem::temp_directory_path() /
                    ("nivalor-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(base);
        dir = base;
        world = std::make_unique<engine::World>();
        EXPECT_TRUE(engine::DataFolder::Current().Set(dir));
    }
    ~DataWorldTest() override {
        // The World goes before its folder does; the error_code overload keeps a failed delete
        // from throwing out of a destructor.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Starts a new run on the same data folder (a restart of the game).
    void Restart() {
        // Resetting first means the old World is gone before the new one is built; plain
        // assignment would let both exist for a moment.
        world.reset();
        world = std::make_unique<engine::World>();
        EXPECT_TRUE(engine::DataFolder::Current().Set(dir));
    }
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static int& counter() {
        static int n = 0;
        return n;
    }

    // Declared before world, so it already listens when the constructor makes the World.
    LogCapture logs;
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
};

}  // namespace liveops::testing
