/*
 * Compares two drafts over identity, texts, timings and counts. Equal drafts can still differ in
 * their bytes, because composed and decomposed forms of a letter match; a hash over the raw
 * strings would not agree with this equality.
 */
#include "DictationData/Records/DictationDraft.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const DictationDraft& a, const DictationDraft& b) {
    // Shortens the text comparisons below. Durations use plain equality, and for the optional
    // speech duration none equals only none: an unmeasured draft differs from one measured as
    // zero.
    const auto same = [](const std::string& x, const std::string& y) { return canonicallyEqual(x, y); };
    return a.identifier == b.identifier && a.createdAt == b.createdAt && a.timeZone == b.timeZone &&
           same(a.rawTranscript, b.rawTranscript) && same(a.cleanedText, b.cleanedText) &&
           same(a.insertedText, b.insertedText) && same(a.targetBundleIdentifier, b.targetBundleIdentifier) &&
           same(a.appCategory, b.appCategory) && a.holdDuration == b.holdDuration &&
           a.speechDuration == b.speechDuration && a.transcriptionDuration == b.transcriptionDuration &&
           a.cleanupDuration == b.cleanupDuration && a.insertionDuration == b.insertionDuration &&
           same(a.speechEngineIdentifier, b.speechEngineIdentifier) && same(a.speechModelBuild, b.speechModelBuild) &&
           same(a.cleanupEngineIdentifier, b.cleanupEngineIdentifier) &&
           same(a.cleanupModelBuild, b.cleanupModelBuild) && same(a.insertionStrategy, b.insertionStrategy) &&
           a.wasRawFallback == b.wasRawFallback && same(a.rejectionReason, b.rejectionReason) &&
           a.wordsCorrectedCount == b.wordsCorrectedCount && a.dictionaryFixCount == b.dictionaryFixCount &&
           same(a.sourceDeviceName, b.sourceDeviceName);
}

} // namespace quillotte
