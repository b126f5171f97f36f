#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file
// in the target's folder, is flushed to disk, renamed over the target and the folder
// entry flushed too, so after a crash the target holds either the old or the new
// contents, never a part. Temporaries left by a crash are removed at start-up with
// RemoveLeftoverTempFiles. Any thread; no two writers of one target at a time.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileStatus {
    bool ok = true;
    std::string error;  // names the file and the cause, never the contents; empty when ok
    explicit operator bool() const { return ok; }
};

struct AtomicWriteOptions {
    // Create the file readable and writable by its owner only (mode 0600, whatever the
    // umask). Otherwise the usual 0666 less the umask.
    bool ownerOnly = false;
};

// Replaces `target` with `bytes` atomically (see above). On failure the target is
// untouched, the temporary is removed and the error says why.
[[nodiscard]] FileStatus WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                             AtomicWriteOptions options = {});

enum class ReadError { None, NotFound, Failed };

struct FileContents {
    std::string bytes;
    ReadError error = ReadError::None;
    std::string message;  // names the file and the cause; empty when read
    explicit operator bool() const { return error == ReadError::None; }
};

// Reads the whole of `file`. A missing file is ReadError::NotFound (so callers can
// start fresh), anything else that stops the read (a folder, no permission, an I/O
// error) is ReadError::Failed.
[[nodiscard]] FileContents ReadWholeFile(const std::filesystem::path& file);

// Removes the temporaries a crashed WriteFileAtomically left in `folder` (not its
// sub-folders). Returns how many were removed; failures are logged.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder);

// Renames a damaged `file` to "<file>.damaged-<UTC time>" (with "-2", "-3" ... when that
// name is taken), so that it is kept for a look and the caller can start afresh. Returns
// the new name, or nullopt with `error` set when the rename fails.
[[nodiscard]] std::optional<std::string> KeepDamagedAside(const std::string& file, std::string* error = nullptr);

// True for the names WriteFileAtomically gives its temporaries.
[[nodiscard]] bool IsAtomicTempFileName(std::string_view name);

}  // namespace engine
