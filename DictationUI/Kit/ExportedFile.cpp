/*
 * Notes at construction whether the path is taken, so that finish() changes the mode only of a
 * file that appeared since.
 */
#include "DictationUI/Kit/ExportedFile.h"

#include "DictationCore/Support/ExportedFileMode.h"

#include <sys/stat.h>

namespace quillotte {

namespace {
bool exists(const std::string& path) {
    // lstat does not follow links, so even a dangling symbolic link counts as existing and
    // finish() leaves its target's mode alone.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}
} // namespace

ExportedFile::ExportedFile(std::string path) : path_(std::move(path)), isNew_(!exists(path_)) {}

void ExportedFile::finish() const {
    const std::optional<unsigned> mode = ExportedFileMode::get();
    if (isNew_ && mode) ::chmod(path_.c_str(), mode_t(*mode));
}

} // namespace quillotte
