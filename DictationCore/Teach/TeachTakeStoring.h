#pragma once

#include "DictationCore/Teach/FileSystemError.h"
#include "DictationCore/Teach/TeachSet.h"
#include "DictationCore/Teach/TeachTake.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Where the recording controller keeps a set's takes and their audio.
// Synchronous; used from the main thread.
class TeachTakeStoring {
public:
    virtual ~TeachTakeStoring() = default;

    // The file the take's audio is to be written to, its folders made; none
    // when they cannot be made. The same sentence of a set always gets the
    // same location.
    virtual std::optional<std::filesystem::path> audioURL(const std::string& sentenceID, const TeachSet& set) = 0;
    // Appends the take to the set's takes. Fails with the file system's error.
    [[nodiscard]] virtual tl::expected<void, FileSystemError> saveTakes(const TeachTake& take, const TeachSet& set) = 0;
    // The set's takes in the order saved; empty when there are none or they
    // cannot be read.
    virtual std::vector<TeachTake> loadTakes(const TeachSet& set) = 0;
};

} // namespace quillotte
