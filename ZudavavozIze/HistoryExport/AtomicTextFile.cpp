/*
 * Keeps the first errno in error_, which stops later writes and turns commit() into removal of the
 * temporary file. fd_ and temporary_ show what is still held, an open descriptor and a name on
 * disk, and the destructor releases what remains through discard().
 */
#include "ZudavavozIze/HistoryExport/AtomicTextFile.h"

#include "DictationCore/Support/ExportedFileMode.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillotte {

std::unique_ptr<AtomicTextFile> AtomicTextFile::open(const std::string& path, int& error) {
    // The same directory keeps the later rename within one file system, which rename needs.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // mkostemp makes the file readable by the owner only; an export is an
    // ordinary document.
    if (const std::optional<unsigned> mode = ExportedFileMode::get()) {
        ::fchmod(fd, mode_t(*mode));
    } else {
        // umask can only be read by setting it, so the old mask goes straight back; a mask of 022
        // gives 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    error = 0;
    return std::unique_ptr<AtomicTextFile>(new AtomicTextFile(path, name.data(), fd));
}

AtomicTextFile::AtomicTextFile(std::string path, std::string temporary, int fd)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd) {}

AtomicTextFile::~AtomicTextFile() { discard(); }

bool AtomicTextFile::write(std::string_view text) {
    while (error_ == 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            // An interrupted write leaves error_ at 0, so the loop tries the same bytes again; any
            // other errno ends it.
            if (errno != EINTR) error_ = errno;
            continue;
        }
        // A write may take only part: with 4 of 10 bytes accepted, the next turn offers the
        // remaining 6.
        text.remove_prefix(std::size_t(n));
    }
    return error_ == 0;
}

bool AtomicTextFile::commit() {
    if (fd_ < 0) return false;
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        ::unlink(temporary_.c_str());
        return false;
    }
    // The name has become the target's, so discard() must find nothing to unlink.
    temporary_.clear();
    return true;
}

void AtomicTextFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace quillotte
