/*
 * Writes a short description of how someone speaks, kept near a token budget. Sentences are built
 * in a fixed order, speed, restarts, fillers and mishearings, and what comes last is given up
 * first when the text is too long. Fillers and mishearings are ranked by how often they occur
 * before being cut to their limits, so the frequent ones survive. The helpers join and quote the
 * pieces, and the comparisons and hashes treat canonically equal words as the same.
 */
#include "DictationCore/Personalization/SpeakerProfileBuilder.h"

#include "DictationCore/Personalization/TokenEstimate.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace quillotte {
namespace {

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

std::string quoted(std::string_view word) { return "\u201C" + std::string(word) + "\u201D"; }

// Needs at least one word, since back() on an empty vector is undefined; build checks this before
// calling. Three words a, b and c come out as “a”, “b” and “c”, with no comma before the "and".
std::string quotedList(const std::vector<std::string>& words) {
    if (words.size() == 1) return quoted(words[0]);
    std::string out;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (i > 0) out += ", ";
        out += quoted(words[i]);
    }
    return out + " and " + quoted(words.back());
}

// Two missing values are equal, but a missing value differs from 0.
bool equalOptional(const std::optional<double>& a, const std::optional<double>& b) { return a == b; }

} // namespace

bool operator==(const SpeakerFillerHabit& a, const SpeakerFillerHabit& b) {
    return canonicallyEqual(a.word, b.word) && a.occurrences == b.occurrences;
}

bool operator==(const SpeakerConfusion& a, const SpeakerConfusion& b) {
    return canonicallyEqual(a.heard, b.heard) && canonicallyEqual(a.meant, b.meant) && a.occurrences == b.occurrences;
}

bool operator==(const SpeakerAggregates& a, const SpeakerAggregates& b) {
    return equalOptional(a.medianWordsPerMinute, b.medianWordsPerMinute) &&
           equalOptional(a.restartsPerHundredWords, b.restartsPerHundredWords) && a.fillerHabits == b.fillerHabits &&
           a.confusions == b.confusions && a.sessionCount == b.sessionCount && a.correctionCount == b.correctionCount;
}

bool operator==(const SpeakerProfileBlock& a, const SpeakerProfileBlock& b) {
    return canonicallyEqual(a.text, b.text) && a.estimatedTokens == b.estimatedTokens &&
           canonicallyEqualList(a.sentences, b.sentences) && a.sessionCount == b.sessionCount &&
           a.correctionCount == b.correctionCount;
}

SpeakerProfileBlock SpeakerProfileBuilder::build(const SpeakerAggregates& aggregates, std::int64_t maximumTokens) {
    std::vector<std::string> base;
    // An infinite speed has no whole number to write; it gives no sentence rather than "inf".
    if (aggregates.medianWordsPerMinute && *aggregates.medianWordsPerMinute > 0 &&
        std::isfinite(*aggregates.medianWordsPerMinute))
        base.push_back(fmt::format("Speaker talks at about {:.0f} words per minute.",
                                   std::round(*aggregates.medianWordsPerMinute)));
    // Exactly 1.0 is enough; a missing rate gives no sentence.
    if (aggregates.restartsPerHundredWords && *aggregates.restartsPerHundredWords >= 1.0)
        base.emplace_back("Often restarts a phrase; keep the last version.");

    std::vector<SpeakerFillerHabit> habits;
    for (const auto& h : aggregates.fillerHabits)
        if (h.occurrences > 0) habits.push_back(h);
    // Most frequent first, with ties settled by the normalised word, so that the cut below doesn't
    // depend on the input order of different words with equal counts.
    std::stable_sort(habits.begin(), habits.end(), [](const auto& a, const auto& b) {
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        return nfc(a.word) < nfc(b.word);
    });
    if (habits.size() > fillerLimit) habits.resize(fillerLimit);
    if (!habits.empty()) {
        std::vector<std::string> words;
        for (const auto& h : habits) words.push_back(h.word);
        base.push_back("Uses " + quotedList(words) + " as filler; drop them unless they carry meaning.");
    }

    std::vector<SpeakerConfusion> confusions;
    for (const auto& c : aggregates.confusions)
        if (c.occurrences > 0 && characterCount(c.heard) >= 2 && characterCount(c.meant) >= 2) confusions.push_back(c);
    std::stable_sort(confusions.begin(), confusions.end(), [](const auto& a, const auto& b) {
        if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
        return nfc(a.heard) < nfc(b.heard);
    });
    if (confusions.size() > mishearingLimit) confusions.resize(mishearingLimit);
    // The pairs keep the sorted order, which puts the rarest at the back, where the trimming below
    // removes them.
    std::vector<std::string> pairs;
    for (const auto& c : confusions) pairs.push_back(c.heard + " to " + c.meant);

    // Rebuilds the list from the pairs left at the time of the call, so it must run again after
    // each removal. With no pairs left the whole mishearings sentence disappears.
    const auto working = [&] {
        std::vector<std::string> list = base;
        if (!pairs.empty()) list.push_back("Known mishearings: " + joined(pairs, ", ") + ".");
        return list;
    };
    std::vector<std::string> sentences = working();
    // Measures the sentences joined by a space, just as the final text is, so the budget is
    // checked against the text that is returned.
    const auto over = [&] { return TokenEstimate::estimate(joined(sentences, " ")) > maximumTokens; };
    // Single pairs go first, then whole sentences from the end. The last sentence always stays, so
    // the estimate can still exceed the maximum.
    while (over() && !pairs.empty()) {
        pairs.pop_back();
        sentences = working();
    }
    while (over() && sentences.size() >= 2) sentences.pop_back();

    SpeakerProfileBlock block;
    block.text = joined(sentences, " ");
    block.estimatedTokens = TokenEstimate::estimate(block.text);
    // Moved only now, because the text above is joined from the same sentences.
    block.sentences = std::move(sentences);
    block.sessionCount = aggregates.sessionCount;
    block.correctionCount = aggregates.correctionCount;
    return block;
}

} // namespace quillotte

std::size_t std::hash<quillotte::SpeakerFillerHabit>::operator()(const quillotte::SpeakerFillerHabit& h) const noexcept {
    // Equality compares the word canonically, so its hash must be canonical too; hashing the raw
    // bytes could separate equal habits in a hash table.
    return quillotte::Hasher().combineHash(quillotte::canonicalHash(h.word)).combine(h.occurrences).finalize();
}

std::size_t std::hash<quillotte::SpeakerConfusion>::operator()(const quillotte::SpeakerConfusion& c) const noexcept {
    return quillotte::Hasher()
        .combineHash(quillotte::canonicalHash(c.heard))
        .combineHash(quillotte::canonicalHash(c.meant))
        .combine(c.occurrences)
        .finalize();
}
