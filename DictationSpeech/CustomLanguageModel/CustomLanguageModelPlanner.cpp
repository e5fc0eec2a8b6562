/*
 * Turns the user's terms and sample sentences into the phrases and pronunciations of a custom
 * language model, and hashes that content into a fingerprint. Terms go first and samples after,
 * through one shared set of folded keys, so a sample that folds to the same key as a term adds
 * nothing. The fingerprint comes last, from the lists as already filtered and clamped.
 */
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelPlanner.h"

#include "DictationCore/Personalization/PronunciationValidator.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "Platform/Crypto/Sha256.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte::CustomLanguageModelPlanner {

namespace {
// Brings a count into the range 1 to maximumCount: 0 gives 1, 70 gives 50.
std::int64_t clampCount(std::int64_t c) { return std::clamp<std::int64_t>(c, 1, maximumCount); }
} // namespace

CustomLanguageModelPlan plan(const CustomLanguageModelSources& sources, const PhonemeSymbolSet& phonemes) {
    CustomLanguageModelPlan plan;
    std::unordered_set<std::string> seen; // NFC forms of the folded keys
    for (const auto& term : sources.terms) {
        const std::string text = trimmingWhiteSpaceAndNewlines(term.text);
        if (text.empty() || characterCount(text) > maximumTermLength) continue;
        const std::string key = nfc(WordTokenizer::foldedWords(text));
        if (key.empty()) continue;
        // The first spelling of a key becomes the phrase, with its own count; counts of duplicates
        // are not added up. A duplicate still goes on to the pronunciation check, so a second
        // entry can supply a pronunciation the first one lacked.
        if (seen.insert(key).second) plan.phrases.push_back({text, clampCount(term.count)});
        const auto symbols = PronunciationValidator::symbols(term.pronunciation);
        if (symbols.empty()) continue;
        // A result here means an objection. The phrase stays in the plan either way; only the
        // pronunciation is left out.
        if (PronunciationValidator::validate(term.pronunciation, phonemes, PronunciationValidator::maximumSymbols))
            plan.rejectedPronunciations.push_back(text);
        else
            plan.pronunciations.push_back({text, symbols});
    }
    std::size_t added = 0;
    for (const auto& sample : sources.samples) {
        if (added >= maximumSamples) break;
        std::string text = trimmingWhiteSpaceAndNewlines(sample.text);
        std::replace(text.begin(), text.end(), '\n', ' ');
        const std::size_t length = characterCount(text);
        if (length < 2 || length > maximumSampleLength) continue;
        const std::string key = nfc(WordTokenizer::foldedWords(text));
        if (key.empty() || !seen.insert(key).second) continue;
        plan.phrases.push_back({text, clampCount(sample.count)});
        // Counts accepted samples only, so skipped ones do not use up maximumSamples.
        ++added;
    }
    plan.fingerprint = fingerprint(sources.localeIdentifier, plan.phrases, plan.pronunciations);
    return plan;
}

std::string fingerprint(const std::string& localeIdentifier, const std::vector<CustomLanguageModelPlan::Phrase>& phrases,
                        const std::vector<CustomLanguageModelPlan::Pronunciation>& pronunciations) {
    std::string text = "locale=" + localeIdentifier + "\n";
    // Sorting copies keeps the input order out of the hash: the same terms listed in another order
    // give the same fingerprint, and the caller's lists stay as they were.
    auto sortedPhrases = phrases;
    std::stable_sort(sortedPhrases.begin(), sortedPhrases.end(),
                     [](const auto& a, const auto& b) { return CanonicalLess{}(a.text, b.text); });
    for (const auto& p : sortedPhrases) text += "p\x1f" + p.text + "\x1f" + std::to_string(p.count) + "\n";
    auto sortedPronunciations = pronunciations;
    std::stable_sort(sortedPronunciations.begin(), sortedPronunciations.end(),
                     [](const auto& a, const auto& b) { return CanonicalLess{}(a.grapheme, b.grapheme); });
    for (const auto& p : sortedPronunciations) {
        std::string joined;
        for (const auto& s : p.phonemes) joined += (joined.empty() ? "" : " ") + s;
        text += "x\x1f" + p.grapheme + "\x1f" + joined + "\n";
    }
    return platform::sha256Hex(text);
}

} // namespace quillotte::CustomLanguageModelPlanner
