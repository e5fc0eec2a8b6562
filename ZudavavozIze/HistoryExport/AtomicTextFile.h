#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quillotte {

// A file written piece by piece that takes its name only when it is whole:
// the pieces go to a temporary file beside the target, and commit() flushes
// it to the disk and renames it over the target, so a file already there is
// left as it was until then. Dropped before commit(), the temporary file is
// removed. One thread at a time, any thread.
class AtomicTextFile {
public:
    // Errors: the errno of creating the temporary file.
    static std::unique_ptr<AtomicTextFile> open(const std::string& path, int& error);
    ~AtomicTextFile();
    AtomicTextFile(const AtomicTextFile&) = delete;
    AtomicTextFile& operator=(const AtomicTextFile&) = delete;

    // False once any write failed; later writes then do nothing.
    bool write(std::string_view text);
    // False when a write, the flush or the rename failed (see error()).
    bool commit();
    // The errno of the first failure, 0 while there is none.
    int error() const { return error_; }

private:
    AtomicTextFile(std::string path, std::string temporary, int fd);
    void discard();

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace quillotte
