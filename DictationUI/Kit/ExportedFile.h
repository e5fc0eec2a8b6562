#pragma once

#include <string>

namespace quillotte {

// A document the user saves through a save dialog keeps the mode any new
// file of the user's gets (ExportedFileMode), though the application's own
// files are made private: call before writing, then finish() once it is
// written. A file that was there before keeps its mode.
class ExportedFile {
public:
    explicit ExportedFile(std::string path);
    void finish() const;

private:
    std::string path_;
    bool isNew_;
};

} // namespace quillotte
