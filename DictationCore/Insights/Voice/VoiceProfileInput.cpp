/*
 * Compares two sets of voice facts and derives two figures from one set: the share of a writing
 * kind and the fixes per hundred words. Both figures fall back to 0, so a caller can't tell
 * missing data from a true zero.
 */
#include "DictationCore/Insights/Voice/VoiceProfileInput.h"

#include "DictationCore/Insights/Support/TextEquality.h"

namespace quillotte {

// Written out by hand, so a new field has to be added here too or equality will ignore it.
bool operator==(const VoiceProfileInput& a, const VoiceProfileInput& b) {
    return a.totalWords == b.totalWords && a.totalDictations == b.totalDictations &&
           a.currentStreak == b.currentStreak && a.medianWordsPerMinute == b.medianWordsPerMinute &&
           a.peakHour == b.peakHour && a.peakWeekday == b.peakWeekday && a.categoryShares == b.categoryShares &&
           a.medianWordsPerDictation == b.medianWordsPerDictation && a.fixesMade == b.fixesMade &&
           canonicallyEqualOptional(a.mostUsedWord, b.mostUsedWord) &&
           canonicallyEqualOptional(a.mostCorrectedWord, b.mostCorrectedWord) &&
           canonicallyEqualOptional(a.topAppName, b.topAppName) && a.catchphrase == b.catchphrase;
}

double VoiceProfileInput::share(AppCategory category) const {
    for (const auto& s : categoryShares)
        if (s.group == AppGroup::category(category)) return s.share;
    return 0;
}

double VoiceProfileInput::fixesPerHundredWords() const {
    // Keeps the division from a zero total; 3 fixes in 150 words give 2.0.
    if (totalWords < 1) return 0;
    return static_cast<double>(fixesMade) / static_cast<double>(totalWords) * 100.0;
}

} // namespace quillotte
