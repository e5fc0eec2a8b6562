/*
 * Keeps the application's files private in two ways: a narrowed process umask covers what is
 * created from now on, and a walk over a folder tree repairs what already exists. The user's own
 * umask is remembered in between, so that it can be put back for a while.
 */
#include "Platform/Paths/PrivateFiles.h"

#include "DictationCore/Support/ExportedFileMode.h"

#include <sys/stat.h>

namespace quillotte::platform::PrivateFiles {

namespace {

constexpr mode_t privateUmask = 077;
// What the user's umask was before ours; 022 until narrowUmask ran.
mode_t userUmask = 022;

bool narrowOne(const std::filesystem::path& path, bool isFolder) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
    const mode_t mode = info.st_mode & 07777;
    // Bits above 0777 stay. A file at 0644 becomes 0600, while a folder at 0550 becomes 0700:
    // folders also gain full owner rights, so the walk can list and enter them.
    const mode_t narrowed = (mode & ~mode_t(077)) | (isFolder ? S_IRWXU : mode_t(0));
    if (narrowed == mode) return false;
    return ::chmod(path.c_str(), narrowed) == 0;
}

} // namespace

void narrowUmask() {
    // A second call would get 077 back and take it for the user's own mask.
    userUmask = ::umask(privateUmask);
    // A user umask of 027 records 0640.
    ExportedFileMode::record(0666 & ~userUmask);
}

std::int64_t narrow(const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(root, error);
    if (error || !std::filesystem::is_directory(status)) return 0;
    // The root comes before the iterator opens it, and each folder below before the increment that
    // descends into it.
    std::int64_t narrowed = narrowOne(root, true) ? 1 : 0;
    // Entries that cannot be read are skipped; the rest are still narrowed.
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied,
                                                     error);
    for (const std::filesystem::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const std::filesystem::file_status entry = it->symlink_status(error);
        if (error) break;
        if (std::filesystem::is_symlink(entry)) continue;
        if (narrowOne(it->path(), std::filesystem::is_directory(entry))) ++narrowed;
    }
    return narrowed;
}

WithUserUmask::WithUserUmask() : previous_(::umask(userUmask)) {}
WithUserUmask::~WithUserUmask() { ::umask(mode_t(previous_)); }

} // namespace quillotte::platform::PrivateFiles
