#pragma once
// What the storage back-ends share: where a module's file lives, moving an unreadable
// file aside, and clearing the temporaries a crashed save left behind.
#include <filesystem>
#include <optional>
#include <string_view>

namespace liveops {

// Set to 1 by every JSON save: the save files are in the current layout.
inline constexpr std::string_view kDontCheckLegacyData = "DontCheckLegacyData";

// The file `name` + `extension` in the data folder, or nullopt (logged) when `name` is
// not a valid module name.
[[nodiscard]] std::optional<std::filesystem::path> ModuleFilePath(std::string_view name, std::string_view extension);

// Renames an unreadable file to "<file>.unreadable-<date>-<time>" (a free name) so that
// no save writes over it, and logs why (`why` never quotes the contents). Returns the
// new path, or nullopt when it could not be moved (logged).
std::optional<std::filesystem::path> MoveAsideUnreadable(const std::filesystem::path& file, std::string_view why);

// Removes leftover temporaries of crashed saves from the data folder, once per run.
void RemoveLeftoverSaveTemporaries();

}  // namespace liveops
