#include "Platform/Paths/PrivateFiles.h"

#include "DictationCore/Support/ExportedFileMode.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

void make(const fs::path& path, mode_t mode) {
    std::ofstream(path) << "dictated text";
    ::chmod(path.c_str(), mode);
}

// What an earlier version left: folders and files others could read, an
// executable, and a link out of the folder to a file that is not ours.
TEST(PrivateFiles, NarrowsWhatAnEarlierVersionLeftOpenAndLeavesLinksAndTheirTargets) {
    TemporaryFolder folder;
    const fs::path root = folder.path() / "data";
    fs::create_directories(root / "Store");
    fs::create_directories(root / "Voice" / "short");
    ::chmod(root.c_str(), 0755);
    ::chmod((root / "Store").c_str(), 0775);
    ::chmod((root / "Voice").c_str(), 0755);
    ::chmod((root / "Voice" / "short").c_str(), 0755);
    make(root / "Store" / "Synced.sqlite", 0644);
    make(root / "Store" / "Synced.sqlite-wal", 0664);
    make(root / "Voice" / "short" / "take.opus", 0644);
    make(root / "tool", 0755);
    make(root / "already", 0600);
    make(folder.path() / "elsewhere", 0644);
    fs::create_symlink(folder.path() / "elsewhere", root / "link");

    EXPECT_EQ(PrivateFiles::narrow(root), 8);
    // clang-format off
    const std::pair<fs::path, mode_t> expected[] = {
        {root,                                 0700},
        {root / "Store",                       0700},
        {root / "Voice",                       0700},
        {root / "Voice" / "short",             0700},
        {root / "Store" / "Synced.sqlite",     0600},
        {root / "Store" / "Synced.sqlite-wal", 0600},
        {root / "Voice" / "short" / "take.opus", 0600},
        {root / "tool",                        0700},
        {root / "already",                     0600},
        {folder.path() / "elsewhere",          0644},
    };
    // clang-format on
    for (const auto& [path, mode] : expected) EXPECT_EQ(modeOf(path), mode) << path;
    EXPECT_EQ(PrivateFiles::narrow(root), 0) << "nothing is left to narrow";
    EXPECT_EQ(PrivateFiles::narrow(folder.path() / "missing"), 0);
}

// After the narrowing every new file and folder is private, an export gets
// the user's own mode back, and a program started gets the user's umask.
TEST(PrivateFiles, NewFilesArePrivateAndTheUsersModeIsKeptForExports) {
    const mode_t before = ::umask(022);
    PrivateFiles::narrowUmask();
    TemporaryFolder folder;
    std::ofstream(folder.path() / "row") << "x";
    fs::create_directory(folder.path() / "Store");
    EXPECT_EQ(modeOf(folder.path() / "row"), 0600);
    EXPECT_EQ(modeOf(folder.path() / "Store"), 0700);
    EXPECT_EQ(ExportedFileMode::get(), std::optional<unsigned>(0644));
    {
        const PrivateFiles::WithUserUmask user;
        std::ofstream(folder.path() / "mail") << "x";
        EXPECT_EQ(modeOf(folder.path() / "mail"), 0644);
    }
    std::ofstream(folder.path() / "after") << "x";
    EXPECT_EQ(modeOf(folder.path() / "after"), 0600);
    ::umask(before);
}

} // namespace
} // namespace quillotte::platform
