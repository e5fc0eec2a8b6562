#include "Platform/Workspace/LockFileSingleInstance.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillotte::platform {
namespace {

using Claim = SingleInstance::Claim;

std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-lock-XXXXXX").string();
    return mkdtemp(pattern.data());
}

TEST(LockFileSingleInstance, OneCopyHoldsTheLockUntilItEnds) {
    const auto folder = freshFolder();
    const auto file = folder / "config" / "instance.lock"; // the folder is made too
    {
        LockFileSingleInstance first(file);
        ASSERT_EQ(first.claim(), Claim::claimed);
        EXPECT_EQ(first.claim(), Claim::claimed);
        LockFileSingleInstance second(file);
        EXPECT_EQ(second.claim(), Claim::otherInstance);

        // Another process is kept out too, and the lock outlives no process.
        const pid_t child = fork();
        if (child == 0) {
            // Only async-signal-safe calls after fork: the lock as a later start takes it.
            const int fd = open(file.c_str(), O_RDWR);
            _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    LockFileSingleInstance after(file);
    EXPECT_EQ(after.claim(), Claim::claimed);
    std::filesystem::remove_all(folder);
}

TEST(LockFileSingleInstance, AFolderThatCannotBeMadeLeavesTheQuestionOpen) {
    EXPECT_EQ(LockFileSingleInstance("/proc/quillotte/instance.lock").claim(), Claim::unavailable);
}

} // namespace
} // namespace quillotte::platform
