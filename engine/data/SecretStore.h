#pragma once
// Small named secrets (the per-install save-file key and the like) kept in one file of
// the data folder ("secrets.json") that only its owner may read: created with mode 0600
// and replaced atomically on every change. Values are bytes (kept hex-encoded in the
// file); they are never logged, and errors never quote them. A file that cannot be
// parsed is renamed aside ("secrets.json.damaged-<time>"), kept, and the store starts
// empty. A World service; thread-safe.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

class SecretStore {
public:
    static constexpr std::string_view kFileName = "secrets.json";

    explicit SecretStore(World& world);

    // The current World's store.
    static SecretStore& Current();

    // The secret called `name`, or nullopt when there is none (or the file cannot be
    // read now: see Readable).
    [[nodiscard]] std::optional<std::string> Get(std::string_view name);
    // False while the file exists but cannot be read (a permission error, a locked
    // file): its secrets are unknown, so Set and Delete refuse and leave the file alone.
    // Each call tries to read it again. A file that was read and found damaged is moved
    // aside instead, and the store starts empty.
    [[nodiscard]] bool Readable();
    // Stores `value` (any bytes) under `name` (not empty) and rewrites the file. False
    // (logged without the value) when the name is empty or the file cannot be written;
    // nothing changes then.
    [[nodiscard]] bool Set(std::string_view name, std::string_view value);
    // Removes `name`; true when it is gone from the file (also when it never existed).
    [[nodiscard]] bool Delete(std::string_view name);

private:
    void EnsureLoaded();
    bool Write(const std::map<std::string, std::string, std::less<>>& secrets);

    World& world_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool readFailed_ = false;  // the last attempt to read the file failed
    std::string file_;
    std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace engine
