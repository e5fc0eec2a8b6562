/*
 * Maps a voice profile's figures to one persona, and a persona to its title and symbol name. The
 * choice is a chain of early returns, so the order of the rules is part of the behaviour: an
 * earlier match hides every later one. The two lookups are plain switches over the enumeration and
 * do not depend on the figures.
 */
#include "DictationCore/Insights/Voice/VoicePersona.h"

namespace quillotte {

// A speaker with 100,000 words and a 30-day streak is marathonVoice, because the total is tested
// first. Moving a rule changes the result for inputs that satisfy several.
VoicePersona choosePersona(const VoiceProfileInput& in) {
    using enum VoicePersona;
    if (in.totalWords >= 100'000) return marathonVoice;
    if (in.currentStreak >= 30) return everyDay;
    // An absent median or peak hour skips its rule instead of counting as 0; an hour of 0 would
    // otherwise mean nightOwl.
    if (in.medianWordsPerMinute && *in.medianWordsPerMinute >= 150) return fastTalker;
    // The range wraps past midnight, hence the "or": 23 and 3 both match. Hours 9 to 21 match
    // neither this rule nor the next.
    if (in.peakHour && (*in.peakHour >= 22 || *in.peakHour < 5)) return nightOwl;
    if (in.peakHour && *in.peakHour >= 5 && *in.peakHour <= 8) return earlyBird;
    // Shares are fractions of 1. With 0.6 for prompts and 0.4 for email both rules hold, and
    // prompts win by position.
    if (in.share(AppCategory::aiPrompt) >= 0.6) return promptWhisperer;
    if (in.share(AppCategory::email) >= 0.4) return letterWriter;
    if (in.share(AppCategory::prose) >= 0.4) return noteTaker;
    // The two chat shares are added, so 0.25 and 0.2 qualify together though neither reaches 0.4
    // alone.
    if (in.share(AppCategory::personalChat) + in.share(AppCategory::workChat) >= 0.4) return quickReply;
    if (in.medianWordsPerDictation && *in.medianWordsPerDictation >= 120) return longTake;
    // A short median needs at least ten dictations behind it; the long one above has no such
    // minimum.
    if (in.medianWordsPerDictation && *in.medianWordsPerDictation <= 15 && in.totalDictations >= 10)
        return shortAndSweet;
    if (in.totalWords >= 1 && in.fixesPerHundredWords() >= 3.0) return carefulEditor;
    return steadyVoice;
}

std::string_view title(VoicePersona persona) {
    // There is no default label, so compilers that check switches can report an enumerator added
    // without a title. The empty result is reached just for values outside the enumeration.
    switch (persona) {
    case VoicePersona::marathonVoice:
        return "Marathon Voice";
    case VoicePersona::everyDay:
        return "Every Day";
    case VoicePersona::fastTalker:
        return "Fast Talker";
    case VoicePersona::nightOwl:
        return "Night Owl";
    case VoicePersona::earlyBird:
        return "Early Bird";
    case VoicePersona::promptWhisperer:
        return "Prompt Whisperer";
    case VoicePersona::letterWriter:
        return "Letter Writer";
    case VoicePersona::noteTaker:
        return "Note Taker";
    case VoicePersona::quickReply:
        return "Quick Replier";
    case VoicePersona::longTake:
        return "Long Form";
    case VoicePersona::shortAndSweet:
        return "Short and Sweet";
    case VoicePersona::carefulEditor:
        return "Careful Editor";
    case VoicePersona::steadyVoice:
        return "Steady Voice";
    }
    return {};
}

std::string_view symbolName(VoicePersona persona) {
    switch (persona) {
    case VoicePersona::marathonVoice:
        return "figure.run";
    case VoicePersona::everyDay:
        return "calendar";
    case VoicePersona::fastTalker:
        return "hare";
    case VoicePersona::nightOwl:
        return "moon.stars";
    case VoicePersona::earlyBird:
        return "sunrise";
    case VoicePersona::promptWhisperer:
        return "sparkles";
    case VoicePersona::letterWriter:
        return "envelope";
    case VoicePersona::noteTaker:
        return "note.text";
    case VoicePersona::quickReply:
        return "bubble.left.and.bubble.right";
    case VoicePersona::longTake:
        return "text.alignleft";
    case VoicePersona::shortAndSweet:
        return "text.bubble";
    case VoicePersona::carefulEditor:
        return "pencil.line";
    case VoicePersona::steadyVoice:
        return "waveform";
    }
    return {};
}

} // namespace quillotte
