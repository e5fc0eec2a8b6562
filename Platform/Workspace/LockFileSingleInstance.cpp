/*
 * Decides whether this is the only copy by trying to lock a file without waiting. claim() stores
 * the descriptor in fd_ only when it gets the lock; keeping it open keeps the lock, and the
 * destructor gives it up by closing it.
 */
#include "Platform/Workspace/LockFileSingleInstance.h"

#include "Platform/Log/Logger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace quillotte::platform {

namespace {

const Logger& log() {
    static const Logger logger("SingleInstance");
    return logger;
}

} // namespace

LockFileSingleInstance::LockFileSingleInstance(std::filesystem::path file) : file_(std::move(file)) {}

LockFileSingleInstance::~LockFileSingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

void LockFileSingleInstance::setReopenHandler(ReopenHandler) {}

SingleInstance::Claim LockFileSingleInstance::claim() {
    if (fd_ >= 0) return Claim::claimed;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // O_CLOEXEC keeps programs started later from inheriting the descriptor, which would hold the
    // lock beyond this process. O_NOFOLLOW makes the open fail when the file itself is a symbolic
    // link.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        log().error("single instance not checked: %{public}s: %{public}s", file_.string(),
                    std::string(std::strerror(errno)));
        return Claim::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            log().notice("another copy holds %{public}s", file_.string());
            return Claim::otherInstance;
        }
        log().error("single instance not checked: %{public}s: %{public}s", file_.string(),
                    std::string(std::strerror(error)));
        return Claim::unavailable;
    }
    fd_ = fd;
    return Claim::claimed;
}

} // namespace quillotte::platform
