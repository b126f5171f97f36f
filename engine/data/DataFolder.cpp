/*
 * Settles where the game keeps its data and turns names into paths inside that folder. The choice
 * is made by Set or by the first call to path(), and resolved_ marks it as made, after which
 * path() no longer consults the environment. File and Inside go through path(), so asking for a
 * file also settles the folder and tries to create it.
 */
#include "engine/data/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr size_t kMaxFileName = 255;

const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::optional<fs::path> HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return fs::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r can return 0 with a null result when the user has no entry. pw_dir points into
    // buffer, so it is copied into a path before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        *result->pw_dir)
        return fs::path(result->pw_dir);
    return std::nullopt;
}
}  // namespace

bool IsValidFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileName) return false;
    if (name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

DataFolder& DataFolder::Current() { return World::Current().Service<DataFolder>(); }

fs::path DataFolder::FromEnvironment() {
    if (const char* dir = NonEmptyEnv("NIVALOR_DATA_DIR")) return fs::path(dir);
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "nivalor";
    if (auto home = HomeFolder()) return *home / ".local" / "share" / "nivalor";
    Log::Error("DataFolder: no home folder; using ./nivalor-data");
    return fs::path("nivalor-data");
}

const fs::path& DataFolder::path() {
    if (!resolved_) {
        path_ = FromEnvironment();
        // Set whether or not the creation works, so a failure is logged once and not retried on
        // later calls.
        resolved_ = true;
        (void)EnsureExists();
    }
    return path_;
}

bool DataFolder::Set(fs::path folder) {
    if (folder.empty()) {
        Log::Error("DataFolder: an empty data folder path was refused");
        return false;
    }
    // The override stays in force even when creating the folder fails and false is returned.
    path_ = std::move(folder);
    resolved_ = true;
    return EnsureExists();
}

bool DataFolder::EnsureExists() {
    std::error_code ec;
    if (fs::is_directory(path_, ec)) return true;
    fs::create_directories(path_, ec);
    if (ec || !fs::is_directory(path_)) {
        Log::Error("DataFolder: cannot create " + path_.string() + ": " +
                   (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

std::optional<fs::path> DataFolder::File(std::string_view name) {
    if (!IsValidFileName(name)) {
        // The name itself is not echoed: it may come from outside.
        Log::Warning("DataFolder: refused a file name that is not a plain name (" + std::to_string(name.size()) +
                     " bytes)");
        return std::nullopt;
    }
    return Inside(fs::path(std::string(name)));
}

// Checks links only, so `relative` must already consist of plain names; File ensures this with
// IsValidFileName.
std::optional<fs::path> DataFolder::Inside(const fs::path& relative) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(path(), ec);
    // Compares whole path parts: with base /data/game, /data/game/a is inside and /data/game2 is
    // not, though its text starts the same.
    auto within = [&](const fs::path& p) {
        auto b = base.begin(), q = p.begin();
        for (; b != base.end(); ++b, ++q)
            if (q == p.end() || *q != *b) return false;
        return true;
    };
    fs::path current = path();
    for (const fs::path& part : relative) {
        current /= part;
        // symlink_status looks at the link itself. A part that does not exist yet is no link and
        // passes, so paths for new files can be asked for.
        if (!fs::is_symlink(fs::symlink_status(current, ec))) continue;
        const fs::path target = fs::weakly_canonical(current, ec);
        if (ec || !within(target)) {
            Log::Warning("DataFolder: " + relative.string() + " is a link that leads out of the data folder; refused");
            return std::nullopt;
        }
    }
    return path() / relative;
}

}  // namespace engine
