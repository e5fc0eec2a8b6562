/*
 * Locates the parts of a recording that the first decoding left without words, and folds a second
 * decoding of them into the transcript. gaps yields the spans to decode again; merge takes the
 * segments that came back, filters them and restores time order. Both rest on hasText, so a
 * segment of punctuation alone counts as no speech in either. Nothing is kept between calls.
 */
#include "DictationSpeech/Whisper/WhisperWindowRepair.h"

#include "DictationCore/Speech/SilenceGate.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Utf8.h"

#include <algorithm>
#include <limits>

namespace quillotte {

namespace {

// A segment without a range gets the largest double, so sorting puts it last.
double startSeconds(const TranscriptSegment& s) {
    if (!s.audioRange) return std::numeric_limits<double>::max();
    return toSeconds(s.audioRange->start);
}

} // namespace

bool WhisperWindowRepair::hasText(std::string_view text) {
    for (UnicodeScalar scalar : decodeScalars(text))
        if (isLetter(scalar) || isNumber(scalar)) return true;
    return false;
}

std::string WhisperWindowRepair::comparisonKey(std::string_view text) {
    std::string key;
    for (const std::string& word : splitAtWhitespace(keepingWordCharacters(lowercased(text)))) {
        if (!key.empty()) key += ' ';
        key += word;
    }
    return key;
}

std::vector<WhisperWindowRepair::Span> WhisperWindowRepair::gaps(const std::vector<TranscriptSegment>& segments,
                                                                 double duration, double minimum) {
    std::vector<Span> covered;
    for (const auto& s : segments) {
        if (!s.audioRange || !hasText(s.text)) continue;
        const double a = toSeconds(s.audioRange->start);
        const double b = toSeconds(s.audioRange->end);
        if (b > a) covered.push_back({a, b});
    }
    std::stable_sort(covered.begin(), covered.end(), [](const Span& x, const Span& y) { return x.start < y.start; });
    std::vector<Span> found;
    double cursor = 0.0;
    for (const Span& span : covered) {
        if (span.start - cursor >= minimum) found.push_back({cursor, span.start});
        // The maximum keeps a short span nested in a longer one from pulling the cursor back. With
        // text at 0–10 and 25–40 of 60 seconds and a minimum of 12, the gaps are 10–25 and 40–60.
        cursor = std::max(cursor, span.end);
    }
    if (duration - cursor >= minimum) found.push_back({cursor, duration});
    return found;
}

std::vector<TranscriptSegment> WhisperWindowRepair::merge(const std::vector<TranscriptSegment>& firstPass,
                                                          const std::vector<TranscriptSegment>& gapSegments) {
    std::vector<TranscriptSegment> kept;
    for (const auto& s : gapSegments) {
        if (!hasText(s.text)) continue;
        const std::string key = comparisonKey(s.text);
        if (key.empty() || SilenceGate::stockPhrases().contains(key)) continue;
        kept.push_back(s);
    }
    std::vector<TranscriptSegment> withoutRuns;
    for (std::size_t i = 0; i < kept.size();) {
        std::size_t j = i + 1;
        while (j < kept.size() && canonicallyEqual(kept[j].text, kept[i].text)) ++j;
        // Runs are counted after the filtering above, so a dropped segment between equal texts
        // does not split them. Two equal texts stay; three all go, the first included.
        if (int(j - i) < repeatRunLimit) withoutRuns.insert(withoutRuns.end(), kept.begin() + std::ptrdiff_t(i), kept.begin() + std::ptrdiff_t(j));
        i = j;
    }
    std::vector<TranscriptSegment> result;
    for (const auto& s : firstPass)
        if (hasText(s.text)) result.push_back(s);
    result.insert(result.end(), withoutRuns.begin(), withoutRuns.end());
    // The sort is stable and the first pass was added first, so it stays ahead at equal starts.
    std::stable_sort(result.begin(), result.end(),
                     [](const TranscriptSegment& a, const TranscriptSegment& b) { return startSeconds(a) < startSeconds(b); });
    return result;
}

} // namespace quillotte
