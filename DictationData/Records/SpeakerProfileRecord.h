#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Uuid.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The speaker profile the clean-up is given, as it leaves the store.
struct SpeakerProfileRecord {
    Uuid identifier;
    std::string text;
    Date generatedAt;
    std::int64_t sourceSessionCount = 0;
    std::int64_t sourceCorrectionCount = 0;
    std::int64_t estimatedTokens = 0;

    friend bool operator==(const SpeakerProfileRecord& a, const SpeakerProfileRecord& b);
};

} // namespace quillotte
