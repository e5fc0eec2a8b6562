#include "DictationCore/Speech/SilenceGate.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"

#include <set>
#include <string>
#include <vector>

namespace quillotte {

std::vector<std::string> splitAtWhitespace(std::string_view text) {
    std::vector<std::string> words;
    std::vector<UnicodeScalar> current;
    for (UnicodeScalar scalar : decodeScalars(text)) {
        if (isWhiteSpace(scalar)) {
            if (!current.empty()) words.push_back(encodeScalars(current));
            current.clear();
        } else {
            current.push_back(scalar);
        }
    }
    if (!current.empty()) words.push_back(encodeScalars(current));
    return words;
}

const std::set<std::string>& SilenceGate::stockPhrases() {
    // Stored in their normalised form; "thanks for watching!" and the
    // subtitle credit therefore appear without their punctuation.
    // The credit is five words, as a plainly wrong result otherwise: normalising joins "amara.org" into one word, so
    // a six-word entry would never match the credit as a model writes it.
    static const std::set<std::string> phrases{
        "thank you", "thanks", "thanks for watching", "thank you for watching", "you", "bye", "goodbye", "the",
        "uh", "um", "music", "blank_audio", "silence", "subtitles by the amaraorg community"};
    return phrases;
}

std::string keepingWordCharacters(std::string_view text) {
    std::vector<UnicodeScalar> kept;
    // Line breaks go with the punctuation: words on either side of one run together.
    for (UnicodeScalar scalar : decodeScalars(text)) {
        if (isAlphanumeric(scalar) || scalar == U'_' || isHorizontalWhiteSpace(scalar)) kept.push_back(scalar);
    }
    return encodeScalars(kept);
}

namespace {

std::string comparisonForm(std::string_view transcript) {
    std::string joined;
    for (const std::string& word : splitAtWhitespace(keepingWordCharacters(lowercased(transcript)))) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

} // namespace

bool SilenceGate::isStockPhrase(std::string_view transcript) {
    const std::string joined = comparisonForm(transcript);
    return joined.empty() || stockPhrases().contains(joined);
}

SilenceGate::Decision SilenceGate::decide(std::string_view transcript, float peak,
                                          std::optional<double> noSpeechProbability) {
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(transcript);
    if (trimmed.empty()) return Decision::nothingWasSaid;
    if (splitAtWhitespace(trimmed).size() > wordLimit) return Decision::insert;
    const std::string comparison = comparisonForm(trimmed);
    if (comparison.empty()) return Decision::stockPhrase;
    // Only an engine that rates its own silence (Whisper) invents stock phrases
    // over noise; from the others a loud "thank you" is what the speaker said.
    // A stock phrase from another engine is dropped only when quiet, as lost words otherwise: dropping a clearly
    // spoken "thanks" would lose what the user said.
    const bool inventsStockPhrases = noSpeechProbability.has_value();
    if (stockPhrases().contains(comparison) && (inventsStockPhrases || peak < peakFloor)) return Decision::stockPhrase;
    if (peak < peakFloor) return Decision::nothingWasSaid;
    if (noSpeechProbability && *noSpeechProbability >= noSpeechCeiling) return Decision::nothingWasSaid;
    return Decision::insert;
}

} // namespace quillotte
