/*
 * Picks the sentence a person reads for a SessionError. The case is tested first; only
 * speechEngineFailed goes on to a second lookup, by its code, in a fixed table.
 */
#include "DictationCore/Session/SessionErrorText.h"

#include <array>
#include <utility>

namespace quillotte {

namespace {

// The size is written out, so a new row needs a new count; too large a count would leave empty
// pairs at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> failureSentences{{
    {"noSpeech", "Nothing was heard. Hold the trigger key, speak, then let go."},
    {"empty", "Nothing was heard. Hold the trigger key, speak, then let go."},
    {"finalise", "The speech engine could not finish the text. Try again."},
    {"finaliseTimedOut", "The speech engine took too long to finish the text. Try again."},
    {"audioFormat", "The microphone's sound could not be read in a format the speech engine takes."},
}};

} // namespace

std::string SessionErrorText::failureSentence(std::string_view code) {
    // The match is exact and case-sensitive, so "NoSpeech" would get the general sentence.
    for (const auto& [known, sentence] : failureSentences)
        if (known == code) return std::string(sentence);
    return "The speech engine failed. Try again.";
}

std::string SessionErrorText::sentence(const SessionError& error) {
    if (const auto* failed = error.getIf<SessionError::SpeechEngineFailed>()) return failureSentence(failed->code);
    // The InsertionError inside is not consulted; each insertion failure reads the same.
    if (error.is<SessionError::InsertionFailed>()) return "The text could not be typed into the field.";
    if (error.is<SessionError::MicrophonePermissionDenied>())
        return "Quillotte may not use the microphone. Allow it in the desktop's privacy settings.";
    if (error.is<SessionError::MicrophoneUnavailable>())
        return "No microphone is available. Plug one in or choose one in the sound settings.";
    if (error.is<SessionError::InputMonitoringPermissionDenied>())
        return "Quillotte may not read the keyboard, so the trigger key does not reach it.";
    if (error.is<SessionError::SpeechEngineUnavailable>()) return "The speech engine is not ready yet.";
    // Reached only by cancelled, since the other six cases have returned above. A case added to
    // the variant needs its own test before this line.
    return "The dictation was cancelled.";
}

} // namespace quillotte
