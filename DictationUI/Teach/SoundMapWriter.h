#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

// Where the sound map's fixes go; the voice pages implement it over the
// personal dictionary and the learned corrections. The sound map model only
// looks at success or failure, and never shows or logs the error.
class SoundMapWriter {
public:
    virtual ~SoundMapWriter() = default;
    // Adds the word, as the map spells it, to the personal dictionary.
    [[nodiscard]] virtual Task<tl::expected<void, AnyError>> addWord(std::string word) = 0;
    // Records that `heard` is to be written as `meant` from now on.
    [[nodiscard]] virtual Task<tl::expected<void, AnyError>> acceptPair(std::string heard, std::string meant) = 0;
};

} // namespace quillotte
