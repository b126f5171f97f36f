/*
 * Keeps configuration values as text in three maps: defaults, fetched and active. FetchAsync fills
 * fetched_ from the server file, ActivateAsync moves it into active_ and stores it, and GetValue
 * looks in active_ before defaults_, so fetched values stay invisible until activated. Worker jobs
 * and getters share the maps and info_ under mutex_. Jobs hold the instance weakly and complete
 * their task even when it is gone.
 */
#include "sdk/cloud/RemoteConfig.h"

#include <cerrno>
#include <cstdlib>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "sdk/cloud/CloudBackend.h"

namespace sdk::cloud {

namespace {
struct RemoteConfigHolder {
    std::shared_ptr<RemoteConfig> instance;
};

// Strings are taken raw because dump() would put quotes around them. Other values become their
// JSON text: 3 gives "3", which AsLong reads back as 3.
std::string ValueText(const engine::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

struct ServerAnswer {
    bool ok = false;
    FetchFailureReason reason = FetchFailureReason::None;
    std::string text;
    std::map<std::string, std::string> values;
};

ServerAnswer ReadServer(const std::filesystem::path& file) {
    ServerAnswer answer;
    engine::JsonParse parsed = engine::ParseJsonFile(file);
    if (parsed.notFound) {
        answer.reason = FetchFailureReason::Offline;
        answer.text = "the backend cannot be reached";
        return answer;
    }
    if (!parsed || !parsed.value->is_object()) {
        answer.reason = FetchFailureReason::BackendError;
        answer.text = parsed ? "the backend answered something other than an object" : parsed.error;
        return answer;
    }
    // Checked before any value is copied, so an object with an error entry yields no values,
    // whatever else it holds.
    if (auto it = parsed.value->find(RemoteConfig::kErrorEntry); it != parsed.value->end()) {
        answer.reason = FetchFailureReason::BackendError;
        answer.text = ValueText(*it);
        return answer;
    }
    for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it) answer.values[it.key()] = ValueText(it.value());
    answer.ok = true;
    return answer;
}
}  // namespace

double ConfigValue::AsDouble() const {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so a stale ERANGE would spoil a
    // good reading. "2.5x" gives 2.5, "abc" gives 0 because nothing was read, and "1e999" gives 0
    // through ERANGE.
    errno = 0;
    double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return 0.0;
    return v;
}

int64_t ConfigValue::AsLong() const {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // Reads leading decimal digits and ignores the rest: "42.9" gives 42 and "0x10" gives 0. A
    // number too large for the type gives 0, not the clamped limit.
    long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return 0;
    return static_cast<int64_t>(v);
}

RemoteConfig::RemoteConfig(engine::World& world) : world_(world) {
    const std::filesystem::path file = CloudBackend::Of(world_).File(kActiveFile);
    engine::JsonParse parsed = engine::ParseJsonFile(file);
    // Entries that are not strings are skipped; ActivateAsync writes only strings. A missing file
    // is the normal first run and passes silently.
    if (parsed && parsed.value->is_object()) {
        for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it)
            if (it.value().is_string()) active_[it.key()] = it.value().get<std::string>();
    } else if (!parsed.notFound) {
        engine::Log::Warning("Remote config: stored activation unreadable, starting without it (" + parsed.error + ")");
    }
}

std::shared_ptr<RemoteConfig> RemoteConfig::DefaultInstance(engine::World& world) {
    RemoteConfigHolder& holder = world.Service<RemoteConfigHolder>();
    if (!holder.instance) holder.instance = std::make_shared<RemoteConfig>(world);
    return holder.instance;
}

engine::Task<void> RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults) {
    {
        std::lock_guard lock(mutex_);
        // The new defaults are visible to GetValue at once; the latency delays only the task. When
        // a key occurs twice, the later pair wins.
        defaults_.clear();
        for (auto& [k, v] : defaults) defaults_[k] = v;
    }
    engine::TaskCompletionSource<void> tcs;
    CloudBackend& backend = CloudBackend::Of(world_);
    backend.RunAfter(backend.settings.remoteConfigLatencyMs, [tcs]() mutable { tcs.TrySetResult(); });
    return tcs.Task();
}

engine::Task<void> RemoteConfig::FetchAsync(uint64_t minimumCacheAgeMs) {
    engine::TaskCompletionSource<void> tcs;
    CloudBackend& backend = CloudBackend::Of(world_);
    // Taken before the latency, so the age of a fetch counts from its call, not from its
    // completion.
    const int64_t now = backend.NowMs();
    {
        std::lock_guard lock(mutex_);
        // With a success at 1000 and a minimum age of 5000, a call at 4000 is answered from the
        // cache, while one at 6000 reads again because 5000 is not below 5000. A minimum of 0
        // skips the cache, and so does any last status other than Success.
        if (minimumCacheAgeMs > 0 && info_.lastFetchStatus == LastFetchStatus::Success &&
            now - info_.fetchTimeMs < static_cast<int64_t>(minimumCacheAgeMs)) {
            tcs.TrySetResult();  // the cached fetch is still fresh
            return tcs.Task();
        }
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    const std::filesystem::path file = backend.File(kServerFile);
    std::weak_ptr<RemoteConfig> weak = weak_from_this();
    backend.RunAfter(backend.settings.remoteConfigLatencyMs, [weak, file, now, tcs]() mutable {
        if (auto self = weak.lock()) {
            // Read before locking, so getters do not wait for the file.
            ServerAnswer answer = ReadServer(file);
            std::lock_guard lock(self->mutex_);
            if (answer.ok) {
                self->fetched_ = std::move(answer.values);
                self->info_ = ConfigInfo{LastFetchStatus::Success, FetchFailureReason::None, {}, now};
            } else {
                // Only status and reason change: values from an earlier fetch can still be
                // activated, and fetchTimeMs keeps the last success.
                self->info_.lastFetchStatus = LastFetchStatus::Failure;
                self->info_.failureReason = answer.reason;
                self->info_.failureText = answer.text;
            }
        }
        tcs.TrySetResult();
    });
    return tcs.Task();
}

engine::Task<bool> RemoteConfig::ActivateAsync() {
    engine::TaskCompletionSource<bool> tcs;
    CloudBackend& backend = CloudBackend::Of(world_);
    const std::filesystem::path file = backend.File(kActiveFile);
    std::weak_ptr<RemoteConfig> weak = weak_from_this();
    backend.RunAfter(backend.settings.remoteConfigLatencyMs, [weak, file, tcs]() mutable {
        bool activated = false;
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            if (self->fetched_) {
                self->active_ = std::move(*self->fetched_);
                // A moved-from map still leaves the optional filled, so without this reset a
                // second activation would replace active_ with leftovers. With it, that call
                // answers false.
                self->fetched_.reset();
                engine::Json stored = engine::Json::object();
                for (auto& [k, v] : self->active_) stored[k] = v;
                // A failed write is only logged; the values are active in this run either way.
                if (engine::FileStatus written = engine::WriteJsonFile(file, stored); !written)
                    engine::Log::Error("Remote config: activation not stored: " + written.error);
                activated = true;
            }
        }
        tcs.TrySetResult(activated);
    });
    return tcs.Task();
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue{it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue{it->second, ValueSource::Default};
    return ConfigValue{};
}

// Looks past active_, so it gives the default even while a remote value overrides it in GetValue.
std::optional<std::string> RemoteConfig::GetDefault(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

}  // namespace sdk::cloud
