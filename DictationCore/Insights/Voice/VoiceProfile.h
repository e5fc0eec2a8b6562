#pragma once

#include "DictationCore/Insights/Voice/VoicePersona.h"
#include "DictationCore/Insights/Voice/VoiceProfileInput.h"

#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillotte {

// The voice card's persona with its one-sentence reason and a short
// description of where, when and how the user dictates. Only the grouping of
// some numbers depends on the locale the caller passes.
struct VoiceProfile {
    VoicePersona persona = VoicePersona::steadyVoice;
    std::string reason;
    std::string description;
    VoiceProfileInput input;

    static VoiceProfile make(const VoiceProfileInput& input, std::string_view locale);
    // From the input alone, so any persona gets a sentence (0 for absent numbers).
    static std::string reasonFor(const VoiceProfileInput& input, VoicePersona persona, std::string_view locale);
    static std::string summary(const VoiceProfileInput& input);
    // "morning" 5-11, "afternoon" 12-16, "evening" 17-21, else "night".
    static std::string_view timeOfDayWord(std::int64_t hour);
    // The share as a whole percentage, then " %".
    static std::string percentText(double share);

    friend bool operator==(const VoiceProfile& a, const VoiceProfile& b) {
        return a.persona == b.persona && canonicallyEqual(a.reason, b.reason) &&
               canonicallyEqual(a.description, b.description) && a.input == b.input;
    }
};

} // namespace quillotte
