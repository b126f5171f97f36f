/*
 * These tests check that a file is replaced either completely or not at all, that failures leave
 * the old contents and no temporary behind, and that reads report why they failed. Each test works
 * in its own scratch folder and lists the folder's names afterwards, because a forgotten temporary
 * would show up there. Some tests change process-wide settings, namely the file-size limit, the
 * signal handling and the umask, and must put them back.
 */
#include "engine/data/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "ScratchFolder.h"

namespace {
using testing_support::ScratchFolder;
namespace fs = std::filesystem;

// Reads with a plain stream, so the check does not lean on the reader under test.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // The mask drops the file type bits and keeps the permission and special bits, so the result
    // compares directly with values such as 0600.
    return st.st_mode & 07777;
}

// Sets the umask for the life of the guard.
struct UmaskGuard {
    // umask returns the previous mask as it sets the new one, and that value is what the
    // destructor restores.
    explicit UmaskGuard(mode_t mask) : old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old); }
    mode_t old;
};

TEST(AtomicFile, WritesReplacesAndLeavesNoTemporary) {
    ScratchFolder scratch;
    const fs::path target = scratch / "save.json";
    // The explicit length keeps the bytes after the embedded nul; without it the string would end
    // at "a".
    const std::string binary("a\0b\xff\n", 5);
    // The empty string comes last, so it also shows that a longer file is replaced and not merely
    // overwritten at its start.
    for (const std::string& contents : {std::string("first"), binary, std::string()}) {
        ASSERT_TRUE(engine::WriteFileAtomically(target, contents));
        engine::FileContents read = engine::ReadWholeFile(target);
        ASSERT_TRUE(read) << read.message;
        EXPECT_EQ(read.bytes, contents);
        EXPECT_EQ(ScratchFolder::Names(scratch.path()), std::set<std::string>{"save.json"});
    }
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileWhole) {
    ScratchFolder scratch;
    const fs::path target = scratch / "save.json";
    ASSERT_TRUE(engine::WriteFileAtomically(target, "old contents"));

    // A file-size limit makes the write fail part-way, as a full disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes run past the 4096-byte limit. With SIGXFSZ ignored the write returns an error,
    // where the default action would end the process.
    engine::FileStatus status = engine::WriteFileAtomically(target, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find(target.string()), std::string::npos) << status.error;
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(ScratchFolder::Names(scratch.path()), std::set<std::string>{"save.json"});
}

TEST(AtomicFile, RenameFailureRemovesTheTemporary) {
    ScratchFolder scratch;
    // A folder with something in it cannot be replaced by renaming a file over it, so the failure
    // comes at the last step, after the contents are written.
    fs::create_directories(scratch / "save.json/inside");
    engine::FileStatus status = engine::WriteFileAtomically(scratch / "save.json", "x");
    EXPECT_FALSE(status);
    EXPECT_TRUE(fs::is_directory(scratch / "save.json/inside"));
    EXPECT_EQ(ScratchFolder::Names(scratch.path()), std::set<std::string>{"save.json"});

    EXPECT_FALSE(engine::WriteFileAtomically(scratch / "no-such-folder/save.json", "x"));
}

TEST(AtomicFile, FileModes) {
    ScratchFolder scratch;
    // A zero umask lets the requested modes through unchanged, so the default shows as 0666.
    UmaskGuard mask(0);
    ASSERT_TRUE(engine::WriteFileAtomically(scratch / "private", "k", {.ownerOnly = true}));
    EXPECT_EQ(ModeOf(scratch / "private"), 0600u);
    // Replacing a file that others could read leaves it private too.
    ASSERT_TRUE(engine::WriteFileAtomically(scratch / "shared", "v"));
    EXPECT_EQ(ModeOf(scratch / "shared"), 0666u);
    ASSERT_TRUE(engine::WriteFileAtomically(scratch / "shared", "k", {.ownerOnly = true}));
    EXPECT_EQ(ModeOf(scratch / "shared"), 0600u);
}

TEST(AtomicFile, ReadErrors) {
    ScratchFolder scratch;
    engine::FileContents missing = engine::ReadWholeFile(scratch / "absent");
    EXPECT_EQ(missing.error, engine::ReadError::NotFound);
    EXPECT_NE(missing.message.find("absent"), std::string::npos);

    engine::FileContents folder = engine::ReadWholeFile(scratch.path());
    // The folder exists, so the error has to differ from the one for an absent path.
    EXPECT_EQ(folder.error, engine::ReadError::Failed);
    EXPECT_FALSE(folder.message.empty());
}

TEST(AtomicFile, RemovesOnlyLeftoverTemporaries) {
    ScratchFolder scratch;
    for (const char* name : {".save.json.0123456789abcdef.atomic-tmp", ".prefs.1.atomic-tmp", "save.json",
                             ".hidden", "visible.atomic-tmp", ".atomic-tmp"})
        std::ofstream(scratch / name) << "x";
    fs::create_directories(scratch / ".folder.atomic-tmp");

    // Only the first two names count: a leading dot, some text, then the suffix. A bare suffix, a
    // name without the dot and a folder with a matching name all stay.
    EXPECT_EQ(engine::RemoveLeftoverTempFiles(scratch.path()), 2);
    EXPECT_EQ(ScratchFolder::Names(scratch.path()),
              (std::set<std::string>{"save.json", ".hidden", "visible.atomic-tmp", ".atomic-tmp", ".folder.atomic-tmp"}));
    EXPECT_EQ(engine::RemoveLeftoverTempFiles(scratch / "absent"), 0);
}

}  // namespace
