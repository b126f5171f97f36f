#pragma once
// Helpers shared by the async tests: a world with an error-log capture, and a
// sentinel that counts how often it is destroyed (to see coroutine frames go).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace asynctest {

class ErrorCapture {
public:
    ErrorCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Error) return;
            std::lock_guard lock(mutex_);
            errors_.emplace_back(text);
        });
    }
    ~ErrorCapture() { engine::Log::RemoveSink(id_); }
    std::vector<std::string> errors() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> errors_;
};

// Destroyed with the coroutine frame that holds it.
struct Sentinel {
    int* destroyed;
    explicit Sentinel(int* d) : destroyed(d) {}
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() { ++*destroyed; }
};

class AsyncTest : public ::testing::Test {
protected:
    ErrorCapture log;  // outlives the world, which may log as it goes
    engine::World world;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
};

}  // namespace asynctest
