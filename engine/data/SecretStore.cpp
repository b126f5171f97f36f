/*
 * Holds named byte strings in a map and mirrors them to a JSON object whose values are hex text.
 * The public methods lock mutex_ and then call EnsureLoaded, which reads the file until an attempt
 * settles its state. Changes are made on a copy of the map, written out by Write, and adopted only
 * if that succeeds, so memory and file stay in step. While readFailed_ is set, Set and Delete
 * refuse, since writing would replace secrets that were not read.
 */
#include "engine/data/SecretStore.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr char kHex[] = "0123456789abcdef";

// Two lowercase digits per byte, high half first: 0x4f becomes "4f". The bytes are taken as
// unsigned char because a negative char would index outside kHex after the shift.
std::string ToHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses ToHex and accepts capitals too: "4F" gives 4 * 16 + 15 = 79. An odd length or a
// character that is no hex digit refuses the whole text; an empty text is a valid empty value.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::string AsideName(const std::string& file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = file + ".damaged-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = file + ".damaged-" + stamp + "-" + std::to_string(n);
    return aside;
}
}  // namespace

SecretStore::SecretStore(World& world) : world_(world) {}

SecretStore& SecretStore::Current() { return World::Current().Service<SecretStore>(); }

// Must be called with mutex_ held. loaded_ stays true after a good read, a missing file or a
// damaged one, and goes back to false when the file could not be used, so the next call tries
// again.
void SecretStore::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    auto file = world_.Service<DataFolder>().File(kFileName);
    if (!file) {
        // A refused file (a link out of the data folder) is treated as unreadable: never
        // read or written through, never replaced.
        Log::Error("SecretStore: no usable secrets file; nothing is read or stored");
        readFailed_ = true;
        loaded_ = false;
        return;
    }
    file_ = file->string();

    FileContents contents = ReadWholeFile(file_);
    readFailed_ = false;
    if (!contents) {
        if (contents.error != ReadError::NotFound) {
            // Not known to be damaged: never replace it. The next call tries again.
            Log::Error("SecretStore: " + contents.message + "; the file is left as it is");
            readFailed_ = true;
            loaded_ = false;
        }
        // A missing file is an ordinary empty store; the first successful Set creates it.
        return;
    }
    // An older copy may have been left readable by others: take that back first.
    struct stat st {};
    // The mask 077 picks the group and other permission bits: 0644 leaves 044 and is tightened,
    // 0600 leaves 0 and is not.
    if (::stat(file_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        Log::Warning("SecretStore: " + file_ + " was readable by others; restricted to its owner");
        ::chmod(file_.c_str(), 0600);
    }

    JsonParse parsed = ParseJson(contents.bytes, file_);
    bool valid = parsed && parsed.value->is_object();
    // Entries are gathered in a local map, so a bad one found midway leaves nothing half loaded. A
    // single value that is not valid hex makes the whole file count as damaged.
    std::map<std::string, std::string, std::less<>> secrets;
    if (valid) {
        for (auto& [name, value] : parsed.value->items()) {
            std::optional<std::string> bytes = value.is_string() ? FromHex(value.get<std::string>()) : std::nullopt;
            if (!bytes) {
                valid = false;
                break;
            }
            secrets.emplace(name, std::move(*bytes));
        }
    }
    if (valid) {
        secrets_ = std::move(secrets);
        return;
    }
    const std::string aside = AsideName(file_);
    if (std::rename(file_.c_str(), aside.c_str()) == 0)
        Log::Error("SecretStore: " + file_ + " is damaged; kept as " + aside + ", starting empty");
    else
        Log::Error("SecretStore: " + file_ + " is damaged and cannot be moved aside; starting empty");
}

// Writes the given map, not secrets_, so the caller can try a change before adopting it. Needs
// file_ from EnsureLoaded. Hex keeps arbitrary bytes intact, where JsonText would replace invalid
// UTF-8.
bool SecretStore::Write(const std::map<std::string, std::string, std::less<>>& secrets) {
    Json doc = Json::object();
    for (auto& [name, value] : secrets) doc[name] = ToHex(value);
    FileStatus status = WriteJsonFile(file_, doc, true, AtomicWriteOptions{.ownerOnly = true});
    if (!status) Log::Error("SecretStore: " + status.error);
    return status.ok;
}

// Returns a copy made under the lock, so later changes by other threads do not affect it.
std::optional<std::string> SecretStore::Get(std::string_view name) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = secrets_.find(name);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool SecretStore::Readable() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return !readFailed_;
}

bool SecretStore::Set(std::string_view name, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (name.empty()) {
        Log::Error("SecretStore: a secret needs a name");
        return false;
    }
    EnsureLoaded();
    if (readFailed_) {
        Log::Error("SecretStore: " + file_ + " cannot be read; nothing is stored");
        return false;
    }
    // The change goes to a copy first: if the write fails, secrets_ still matches what was last
    // loaded or stored.
    auto next = secrets_;
    next.insert_or_assign(std::string(name), std::string(value));
    if (!Write(next)) return false;
    secrets_ = std::move(next);
    return true;
}

bool SecretStore::Delete(std::string_view name) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    if (readFailed_) {
        Log::Error("SecretStore: " + file_ + " cannot be read; nothing is removed");
        return false;
    }
    auto it = secrets_.find(name);
    // Nothing to remove, so the file is not rewritten.
    if (it == secrets_.end()) return true;
    auto next = secrets_;
    // Erased by name because `it` belongs to secrets_, not to the copy.
    next.erase(std::string(name));
    if (!Write(next)) return false;
    secrets_ = std::move(next);
    return true;
}

}  // namespace engine
