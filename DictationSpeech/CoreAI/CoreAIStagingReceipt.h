#pragma once

#include "DictationCore/Support/DecodingError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The content of "staged.json": what a resource staging linked, so that an
// unchanged pair is not staged again.
struct CoreAIStagingReceipt {
    std::int64_t schema = 1;
    std::string variant;
    std::string source; // the source folder's path, symbolic links resolved
    std::string encoderSHA256;
    std::string decoderSHA256;

    [[nodiscard]] static tl::expected<CoreAIStagingReceipt, DecodingError> decode(std::string_view json);
    // Compact JSON; none when a text is not UTF-8 (a path on Linux need not be).
    std::optional<std::string> encode() const;

    friend bool operator==(const CoreAIStagingReceipt&, const CoreAIStagingReceipt&) = default;
};

// A staging folder's state for display.
struct CoreAIPreviewState {
    std::string folderPath; // empty without a staging folder
    bool isPresent = false; // a pair can be located there
    std::string detail;

    friend bool operator==(const CoreAIPreviewState&, const CoreAIPreviewState&) = default;
};

} // namespace quillotte
