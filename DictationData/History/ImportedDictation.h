#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// One row of an import file: a dictation of another dictation application's
// history, as a conversion tool writes it. `source` names that application.
struct ImportedDictation {
    Uuid identifier;
    Date createdAt;
    std::string rawTranscript;
    std::string cleanedText;
    std::string insertedText;
    std::string targetBundleIdentifier;
    std::int64_t speechDurationMilliseconds = 0;
    std::int64_t holdDurationMilliseconds = 0;
    std::string source;

    // A JSON array of row objects, each with all nine keys (other keys are
    // ignored): the identifier as a UUID's text, createdAt as ISO 8601 text
    // with its zone, the durations as integers. A file written by the
    // history export carries no "source" and is refused.
    [[nodiscard]] static tl::expected<std::vector<ImportedDictation>, DecodingError> decodeFile(std::string_view bytes);

    // No dictation is held for a day; a longer duration in an import file is
    // damage, and recording it would overflow the counts built on it (words
    // a minute, the daily sums).
    static constexpr std::int64_t longestDurationMilliseconds = 24 * 60 * 60 * 1000;
    // Both durations lie in 0...longestDurationMilliseconds, and no text
    // holds a NUL (what stands for text that is no UTF-8, see below).
    bool fitsADictation() const { return !refusal(); }
    // Why the row cannot be held ("its holdDurationMilliseconds is more than
    // a dictation can hold"); none when it can.
    std::optional<std::string> refusal() const;

    // The file's bytes with what no dictation's text can hold (a byte that is
    // no UTF-8, a lone UTF-16 surrogate escape, a raw NUL) inside its strings
    // written as an escaped NUL followed by a mark of which it was, and other
    // raw control characters escaped, so that the file still decodes and
    // only the rows holding such text are refused.
    static std::string markingUnholdableText(std::string_view bytes);
    // Why a text decoded from marked bytes cannot be held: "is not UTF-8",
    // "holds a lone surrogate" or "holds a NUL"; none when it can.
    static std::optional<std::string> unholdableText(std::string_view text);
    // Why a duration or count named `key` cannot be held: below zero, or
    // beyond longestDurationMilliseconds; none when it can.
    static std::optional<std::string> unholdableCount(std::string_view key, std::int64_t n);

    friend bool operator==(const ImportedDictation& a, const ImportedDictation& b);
};

} // namespace quillotte
