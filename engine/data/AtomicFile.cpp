/*
 * Replaces and reads whole files directly on POSIX calls, and tidies up what crashes and damage
 * leave behind. A write is a chain: create a temporary, write, fsync, close, rename, fsync the
 * folder; a failure up to the rename removes the temporary and ends the chain. WriteFileAtomically
 * and IsAtomicTempFileName must agree on how temporaries are named, because the clean-up finds its
 * files through the latter.
 */
#include "engine/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/data/SecureRandom.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Temporaries are ".<target name>.<16 hex digits>.atomic-tmp" beside the target: hidden,
// unique per write, and recognisable by RemoveLeftoverTempFiles.
constexpr std::string_view kTempSuffix = ".atomic-tmp";
// Only a clash with an existing name uses up an attempt; any other open error ends the write at
// once.
constexpr int kTempAttempts = 8;

std::string ErrnoText(int err) { return std::system_category().message(err); }

FileStatus Fail(const fs::path& file, std::string_view what, int err) {
    return FileStatus{false, file.string() + ": " + std::string(what) + ": " + ErrnoText(err)};
}

// write may take fewer bytes than it was given, so the loop carries on from where it stopped:
// 10000 bytes with 4096 taken leaves 5904 for the next call. On false, errno still holds the cause
// for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The fallback name, such as "4711-0", is not hex, yet the clean-up still finds it because only
// the leading dot and the suffix are tested.
std::string HexSuffix() {
    auto bytes = SecureRandom::Bytes(8);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    if (!bytes) {
        // No OS randomness: the pid and a counter still make a name that O_EXCL checks.
        static std::atomic<unsigned> counter{0};
        return std::to_string(::getpid()) + "-" + std::to_string(counter++);
    }
    for (uint8_t b : *bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// A rename changes the folder's entry, which fsync on the file does not cover. A bare target name
// has an empty parent path, hence ".".
void FsyncFolder(const fs::path& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    // The rename is done; a folder that cannot be flushed (some file systems refuse)
    // leaves the new contents in place, only less certain to survive a power cut.
    (void)::fsync(dfd);
    ::close(dfd);
}
}  // namespace

bool IsAtomicTempFileName(std::string_view name) {
    return name.size() > kTempSuffix.size() + 1 && name.front() == '.' && name.ends_with(kTempSuffix);
}

FileStatus WriteFileAtomically(const fs::path& target, std::string_view bytes, AtomicWriteOptions options) {
    if (target.filename().empty()) return FileStatus{false, target.string() + ": not a file path"};
    const fs::path folder = target.parent_path();
    const mode_t mode = options.ownerOnly ? 0600 : 0666;

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempAttempts && fd < 0; ++attempt) {
        temp = folder / ("." + target.filename().string() + "." + HexSuffix() + std::string(kTempSuffix));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) return Fail(target, "cannot create a temporary file", errno);
    }
    if (fd < 0) return Fail(target, "cannot create a temporary file", EEXIST);

    // Usable only while fd is open, since it closes it; the steps from close onwards clean up for
    // themselves. errno is copied first because close and unlink may overwrite it.
    auto abandon = [&](std::string_view what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(target, what, err);
    };
    // The umask can take bits away from open's mode (0277 would leave 0400), so the exact mode is
    // set here, before any contents are written.
    if (options.ownerOnly && ::fchmod(fd, 0600) != 0) return abandon("cannot restrict the file mode");
    if (!WriteAll(fd, bytes)) return abandon("write failed");
    // Must come before the rename: otherwise the new name could reach the disk ahead of its data,
    // and a crash could leave an empty or partial target.
    if (::fsync(fd) != 0) return abandon("flush to disk failed");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(target, "close failed", err);
    }
    // Needs the temporary in the target's own folder, as rename cannot cross file systems. A
    // target that is a symbolic link is itself replaced, not the file it points to.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return Fail(target, "cannot replace the file", err);
    }
    FsyncFolder(folder);
    return {};
}

FileContents ReadWholeFile(const fs::path& file) {
    FileContents out;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.error = errno == ENOENT ? ReadError::NotFound : ReadError::Failed;
        out.message = file.string() + ": cannot open: " + ErrnoText(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.error = ReadError::Failed;
        out.message = file.string() + ": not a regular file";
        return out;
    }
    // The size is only a hint for the allocation; the loop reads until end of file, whatever the
    // size said.
    if (st.st_size > 0) out.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            out.bytes.clear();
            out.error = ReadError::Failed;
            out.message = file.string() + ": read failed: " + ErrnoText(err);
            return out;
        }
        if (n == 0) break;
        out.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// Must not run while a write into the folder is under way: it would delete the live temporary and
// the rename would then fail.
int RemoveLeftoverTempFiles(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::Warning("AtomicFile: cannot list " + folder.string() + ": " + ec.message());
        return 0;
    }
    int removed = 0;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (!IsAtomicTempFileName(name) || !it->is_regular_file(ec)) continue;
        if (fs::remove(it->path(), ec)) ++removed;
        else if (ec) Log::Warning("AtomicFile: cannot remove " + it->path().string() + ": " + ec.message());
    }
    return removed;
}

std::optional<std::string> KeepDamagedAside(const std::string& file, std::string* error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = file + ".damaged-" + stamp;
    std::error_code ec;
    // rename would overwrite an existing file, so a second damaged copy within the same second
    // gets "-2".
    for (int n = 2; fs::exists(aside, ec); ++n) aside = file + ".damaged-" + stamp + "-" + std::to_string(n);
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    return aside;
}

}  // namespace engine
