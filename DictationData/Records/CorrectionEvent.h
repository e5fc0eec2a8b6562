#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Uuid.h"

#include <string>

namespace quillotte {

// The user changed the text a dictation inserted.
struct CorrectionEvent {
    Uuid dictationIdentifier;
    Date occurredAt;
    std::string insertedText;
    std::string finalText;
    std::string targetBundleIdentifier;
    std::string sourceDeviceName;

    // Texts compare under canonical equivalence.
    friend bool operator==(const CorrectionEvent& a, const CorrectionEvent& b);
};

} // namespace quillotte
