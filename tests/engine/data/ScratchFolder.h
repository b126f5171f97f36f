#pragma once
// Test helpers: a fresh folder under the system temp folder, removed with its contents
// at the end of the test, and a collector of log lines.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nivalor-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries directly inside `folder`.
    static std::set<std::string> Names(const std::filesystem::path& folder) {
        std::set<std::string> names;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::string(engine::LogLevelName(level)) + ": " + std::string(text));
        });
    }
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::string all() {
        std::string out;
        for (auto& l : lines()) out += l + "\n";
        return out;
    }

private:
    int id_ = 0;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Sets (or, with nullptr, unsets) an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        Apply(value);
    }
    ~EnvGuard() { Apply(had_ ? old_.c_str() : nullptr); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    void Apply(const char* value) {
        if (value) ::setenv(name_.c_str(), value, 1);
        else ::unsetenv(name_.c_str());
    }
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace testing_support
