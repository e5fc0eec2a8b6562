#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Uuid.h"

#include <nlohmann/json.hpp>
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
    // The row under the same nine keys, createdAt as ISO 8601 text.
    nlohmann::ordered_json encoded() const;

    // No dictation is held for a day. A longer or negative duration in an
    // import file is damage: recorded, it would overflow or turn negative the
    // speeds and day totals built on it, so its row alone is refused.
    static constexpr std::int64_t longestDurationMilliseconds = 24 * 60 * 60 * 1000;
    // Both durations lie in 0...longestDurationMilliseconds.
    bool fitsADictation() const { return !refusal(); }
    // Why the row cannot be held ("its holdDurationMilliseconds is more than
    // a dictation can hold"); none when it can.
    std::optional<std::string> refusal() const;

    friend bool operator==(const ImportedDictation& a, const ImportedDictation& b);
};

} // namespace quillotte
