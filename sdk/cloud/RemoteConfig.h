#pragma once
// Stand-in of the SDK's remote configuration. The "server" is a local file,
// "remote_config_server.json" in the backend's folder: a JSON object of key → value
// (text, number or bool; numbers and bools are kept as their JSON text). A missing
// file is the device being offline; an entry named "$error" (its value the text) or a
// file that is not a JSON object is a backend error. A failed fetch shows in the
// last-fetch information, never as a faulted task. Activated values are stored in
// "remote_config_active.json", so values activated in an earlier run are read in the
// next one until a new activation. One instance per world; thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"

namespace engine {
class World;
}

namespace sdk::cloud {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Offline, BackendError };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason failureReason = FetchFailureReason::None;
    std::string failureText;
    int64_t fetchTimeMs = 0;  // the last successful fetch (see CloudBackend::NowMs)
};

enum class ValueSource { Static, Default, Remote };

// A value as the SDK hands it out: its text and readings of it. A reading that does
// not fit gives 0 / false, as the SDK does.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;
    const std::string& AsString() const { return text; }
    double AsDouble() const;
    int64_t AsLong() const;
};

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    // The world's instance (made on first use; reads the stored activation). Main thread.
    static std::shared_ptr<RemoteConfig> DefaultInstance(engine::World& world);

    // Replaces the default values. Completes on the main thread. Main thread.
    engine::Task<void> SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults);
    // Fetches from the server file unless the last successful fetch is younger than
    // `minimumCacheAgeMs`. Always completes normally; see Info() for the outcome.
    engine::Task<void> FetchAsync(uint64_t minimumCacheAgeMs);
    // Makes the fetched values the active ones and stores them. True when there were
    // fetched values to activate.
    engine::Task<bool> ActivateAsync();

    ConfigInfo Info() const;
    // The active remote value, else the default, else an empty static value.
    ConfigValue GetValue(const std::string& key) const;
    // The default value of `key`, if one is set.
    std::optional<std::string> GetDefault(const std::string& key) const;

    static constexpr const char* kServerFile = "remote_config_server.json";
    static constexpr const char* kActiveFile = "remote_config_active.json";
    static constexpr const char* kErrorEntry = "$error";

    explicit RemoteConfig(engine::World& world);

private:
    engine::World& world_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    ConfigInfo info_;
};

}  // namespace sdk::cloud
