#pragma once
// The per-installation data folder: preferences, save files and secrets live here.
// It is `$NIVALOR_DATA_DIR`, else `$XDG_DATA_HOME/nivalor` (an absolute XDG_DATA_HOME
// only), else `~/.local/share/nivalor`; the app may override it (`--data-dir`) before
// anything is stored. The folder is created, with its parents, the first time it is
// asked for. One per World (a World service), so tests point theirs at a temp folder.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

// True when `name` is a single plain file name: not empty, no '/', no NUL, not "." or
// "..", at most 255 bytes. Only such names are joined to the data folder, so a name
// that came from outside (a module name, a remote value) can never leave the folder.
[[nodiscard]] bool IsValidFileName(std::string_view name);

class DataFolder {
public:
    DataFolder() = default;

    // The current World's data folder.
    static DataFolder& Current();

    // The folder chosen from the environment alone (no override, nothing created).
    // Falls back to the passwd home when $HOME is unset, and to "./nivalor-data" when
    // there is no home at all.
    static std::filesystem::path FromEnvironment();

    // The folder in use: the override, else FromEnvironment(). Created (with parents)
    // on first call; a failure to create it is logged and the path is still returned,
    // so the writes that follow fail and log in their turn.
    const std::filesystem::path& path();

    // Overrides the folder (the `--data-dir` option, tests). An empty path is refused.
    // Creates the folder; false (logged) when it cannot be created. Services that have
    // already opened their files keep them: set the folder before they are first used.
    [[nodiscard]] bool Set(std::filesystem::path folder);

    // `name` inside the folder, or nullopt (logged as a warning) when `name` is not a
    // valid file name (see IsValidFileName) or is a link leading out of the folder.
    [[nodiscard]] std::optional<std::filesystem::path> File(std::string_view name);

    // `relative` (a path of plain names) inside the folder, or nullopt (one warning line)
    // when a part of it that exists is a symbolic link leading out of the folder: files
    // and folders planted there must not send the game's writes elsewhere. Links that
    // stay inside are followed.
    [[nodiscard]] std::optional<std::filesystem::path> Inside(const std::filesystem::path& relative);

private:
    bool EnsureExists();

    std::filesystem::path path_;
    bool resolved_ = false;
};

}  // namespace engine
