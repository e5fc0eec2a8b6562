#pragma once

#include "DictationData/Records/CorrectionEvent.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>

namespace quillotte {

class ModelContext;

// Writes the user's text over a dictation's current text, and finds the
// word a correction replaces.
class FinalTextEditor final {
public:
    FinalTextEditor() = delete;

    // Saves `finalText` as the dictation's final text with the words it
    // corrects. None when the current text is already that text. Errors:
    // notFound.
    static tl::expected<std::optional<CorrectionEvent>, AnyError> apply(ModelContext& context, const Uuid& identifier,
                                                                        const std::string& finalText, Date date);
    // `text` with its first word whose folded form is `foldedHeard` replaced
    // by `meant` (capitalised when the word was); none without such a word.
    static std::optional<std::string> replacingWord(const std::string& text, const std::string& foldedHeard,
                                                    const std::string& meant);
};

} // namespace quillotte
