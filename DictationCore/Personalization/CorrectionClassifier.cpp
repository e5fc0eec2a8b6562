/*
 * Aligns the words of the inserted and the final text and turns each unbroken run of non-equal
 * operations into one span with a kind, its texts, its word ranges and some context. The kind
 * comes from a chain of tests that runs from the most harmless change to a change of meaning,
 * where the first match wins. The alignment sees words only, so when it yields no span a second
 * pass compares the separators between the words. Word ranges are half-open and index the
 * tokenized words; the context is taken from the inserted text.
 */
#include "DictationCore/Personalization/CorrectionClassifier.h"

#include "DictationCore/Personalization/FillerWords.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Fuzzy/EditDistance.h"
#include "DictationCore/Text/Fuzzy/PhoneticKey.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Utf8.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <optional>

namespace quillotte {
namespace {

using Op = WordAlignment::Operation;

std::string joinedWords(const std::vector<std::string>& words, std::int64_t from, std::int64_t to) {
    std::string out;
    // Bounds outside the list are clamped rather than refused.
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < to && i < static_cast<std::int64_t>(words.size()); ++i) {
        if (!out.empty()) out += ' ';
        out += words[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string joinedWords(const std::vector<std::string>& words) {
    return joinedWords(words, 0, static_cast<std::int64_t>(words.size()));
}

// Scalars kept by `keep`, then split at whitespace and joined by single spaces.
template <class Keep>
std::string keptWords(std::string_view text, Keep keep) {
    std::string out;
    // A space is written only once another kept scalar follows, so none leads, trails or doubles.
    // Dropped scalars do not split a word by themselves: without punctuation "a - b" becomes "a b"
    // and "don't" becomes "dont".
    bool pendingSpace = false;
    for (UnicodeScalar s : decodeScalars(text)) {
        if (isWhiteSpace(s)) {
            pendingSpace = true;
            continue;
        }
        if (!keep(s)) continue;
        if (pendingSpace && !out.empty()) out += ' ';
        pendingSpace = false;
        appendScalar(out, s);
    }
    return out;
}

std::string withoutWhiteSpace(std::string_view text) {
    std::string out;
    for (UnicodeScalar s : decodeScalars(text))
        if (!isWhiteSpace(s)) appendScalar(out, s);
    return out;
}

bool lowerEqual(std::string_view a, std::string_view b) { return canonicallyEqual(lowercased(a), lowercased(b)); }

// Whitespace runs as single spaces, everything else as written.
std::string collapsedWhiteSpace(std::string_view text) {
    std::string out;
    bool inSpace = false;
    for (UnicodeScalar s : decodeScalars(text)) {
        if (isWhiteSpace(s)) {
            if (!inSpace) out += ' ';
            inSpace = true;
            continue;
        }
        inSpace = false;
        appendScalar(out, s);
    }
    return out;
}

// The words of `range` as the user wrote them: the punctuation between them
// stays ("co-op"), whitespace becomes one space. A dotted abbreviation
// ("p.m.", "e.g.", "U.S.A") also keeps the full stop right after its last
// letter, which belongs to it; any other punctuation after the stretch is
// the sentence's.
std::string writtenStretch(const TokenizedText& text, HalfOpenRange range) {
    if (range.size() < 1) return {};
    const auto lo = static_cast<std::size_t>(range.lowerBound);
    const auto hi = static_cast<std::size_t>(range.upperBound);
    std::string out = text.words[lo];
    // A single word is never an abbreviation here, so the stop after it stays with the sentence.
    bool dotted = hi - lo >= 2;
    for (std::size_t k = lo; k + 1 < hi; ++k) {
        const std::string separator = collapsedWhiteSpace(text.separators[k]);
        // Each inner separator must be exactly one full stop. "p.m." passes, while "a. b." has ".
        // " between its words and loses its last stop.
        dotted = dotted && separator == ".";
        out += separator;
        out += text.words[k + 1];
    }
    if (dotted && text.separators[hi - 1].starts_with('.')) out += '.';
    return out;
}

// An insertion has no word in the inserted text, hence no index; likewise a deletion has none in
// afterIndex.
std::optional<std::int64_t> beforeIndex(const Op& op) {
    if (const auto* e = op.getIf<Op::Equal>()) return e->beforeIndex;
    if (const auto* s = op.getIf<Op::Substitute>()) return s->beforeIndex;
    if (const auto* d = op.getIf<Op::Delete>()) return d->beforeIndex;
    return std::nullopt;
}

std::optional<std::int64_t> afterIndex(const Op& op) {
    if (const auto* e = op.getIf<Op::Equal>()) return e->afterIndex;
    if (const auto* s = op.getIf<Op::Substitute>()) return s->afterIndex;
    if (const auto* i = op.getIf<Op::Insert>()) return i->afterIndex;
    return std::nullopt;
}

// The range over the run's indices, or an empty range just after the last
// index before the run (at most `count`).
HalfOpenRange runRange(const std::vector<Op>& ops, std::size_t first, std::size_t end, std::int64_t count,
                       std::optional<std::int64_t> (*index)(const Op&)) {
    std::optional<std::int64_t> low;
    std::optional<std::int64_t> high;
    for (std::size_t k = first; k < end; ++k) {
        if (auto i = index(ops[k])) {
            low = low ? std::min(*low, *i) : *i;
            high = high ? std::max(*high, *i) : *i;
        }
    }
    // The upper bound is exclusive, hence the 1 added to the highest index.
    if (low) return {*low, *high + 1};
    std::int64_t p = 0;
    // Looks back from the operation before the run. When "send report" becomes "send the report",
    // the inserted word has no before index; the equal "send" at 0 gives p = 1 and the empty range
    // {1, 1}. A run at the very start finds nothing and stays at {0, 0}.
    for (std::size_t k = first; k-- > 0;) {
        if (auto i = index(ops[k])) {
            p = *i + 1;
            break;
        }
    }
    p = std::min(p, count);
    return {p, p};
}

} // namespace

// The order of the tests decides the kind, since the later ones are looser: a change of case alone
// would also get through the punctuation test. An empty before side counts as an insertion
// whatever the after side holds.
CorrectionKind CorrectionClassifier::kindOfSpan(const std::vector<std::string>& before,
                                                const std::vector<std::string>& after) {
    if (before.empty()) return CorrectionKind::insertion;
    if (after.empty()) return FillerWords::isFillerOnly(before) ? CorrectionKind::fillerRemoval : CorrectionKind::deletion;

    const std::string b = joinedWords(before);
    const std::string a = joinedWords(after);
    if (canonicallyEqual(b, a) || lowerEqual(b, a)) return CorrectionKind::casingOnly;

    const auto notPunctuationOrSymbol = [](UnicodeScalar s) { return !isPunctuation(s) && !isSymbol(s); };
    const std::string pb = keptWords(b, notPunctuationOrSymbol);
    const std::string pa = keptWords(a, notPunctuationOrSymbol);
    if (canonicallyEqual(pb, pa) || lowerEqual(pb, pa)) return CorrectionKind::punctuationOnly;

    // With different word counts the words cannot be paired one to one, so both sides are compared
    // as whole compact keys.
    if (before.size() != after.size()) {
        const std::string kb = WordTokenizer::compactKey(b);
        const std::string ka = WordTokenizer::compactKey(a);
        // Two empty keys would compare equal and pass for a split or merge.
        if (!kb.empty() && !ka.empty()) {
            if (kb == ka) return CorrectionKind::splitMerge;
            const std::vector<std::string> cb = canonicalCharacters(kb);
            const std::vector<std::string> ca = canonicalCharacters(ka);
            const int n = static_cast<int>(std::max(cb.size(), ca.size()));
            // The tolerance grows with the longer key: 1 edit below 5 characters, 2 from 5 to 8, 3
            // from 9 on. Keys of 6 and 8 characters give n = 8 and may differ by 2 edits.
            const int limit = n < 5 ? 1 : (n < 9 ? 2 : 3);
            if (EditDistance::bounded(cb, ca, limit) <= limit) return CorrectionKind::splitMerge;
            const std::string keyB = PhoneticKey::key(kb);
            // Keys too far apart in spelling still count as a split or merge if they have the same
            // phonetic key; an empty phonetic key proves nothing.
            if (!keyB.empty() && keyB == PhoneticKey::key(ka)) return CorrectionKind::splitMerge;
        }
        if (PhoneticKey::fuzzyMatch(kb, ka)) return CorrectionKind::recognitionFix;
        return CorrectionKind::meaningEdit;
    }
    // Equal counts are compared position by position, and a single pair that does not match makes
    // the whole span a change of meaning.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!PhoneticKey::fuzzyMatch(before[i], after[i])) return CorrectionKind::meaningEdit;
    }
    return CorrectionKind::recognitionFix;
}

CorrectionAnalysis CorrectionClassifier::analyze(std::string_view insertedText, std::string_view finalText,
                                                 std::int64_t contextWords) {
    const TokenizedText inserted = WordTokenizer::tokenize(insertedText);
    const TokenizedText final = WordTokenizer::tokenize(finalText);
    const auto& I = inserted.words;
    const auto& F = final.words;
    const auto insertedCount = static_cast<std::int64_t>(I.size());
    const auto finalCount = static_cast<std::int64_t>(F.size());
    const std::int64_t k = contextWords;

    CorrectionAnalysis analysis;
    const std::vector<Op> ops = WordAlignment::align(I, F);
    analysis.counts = WordAlignment::counts(ops);
    analysis.referenceWordCount = finalCount;

    // The lower bound stops at the first word: a span at word 2 with k = 3 gets words 0 and 1. A k
    // of 0 or less turns the context off.
    const auto leading = [&](std::int64_t lower) {
        return k > 0 && lower > 0 ? joinedWords(I, std::max<std::int64_t>(0, lower - k), lower) : std::string();
    };
    const auto trailing = [&](std::int64_t upper) {
        return k > 0 && upper < insertedCount ? joinedWords(I, upper, std::min(upper + k, insertedCount))
                                              : std::string();
    };

    for (std::size_t s = 0; s < ops.size();) {
        if (ops[s].is<Op::Equal>()) {
            ++s;
            continue;
        }
        // The run extends to the next equal word, so neighbouring substitutions, insertions and
        // deletions are judged together. Two deleted words and one inserted word can only be seen
        // as a merge this way.
        std::size_t e = s;
        while (e < ops.size() && !ops[e].is<Op::Equal>()) ++e;
        CorrectionSpan span;
        span.beforeWordRange = runRange(ops, s, e, insertedCount, beforeIndex);
        span.afterWordRange = runRange(ops, s, e, finalCount, afterIndex);
        // Both ranges lie within their word lists, and an empty one gives an empty vector, which
        // kindOfSpan reads as an insertion or a deletion.
        const std::vector<std::string> beforeWords(I.begin() + span.beforeWordRange.lowerBound,
                                                   I.begin() + span.beforeWordRange.upperBound);
        const std::vector<std::string> afterWords(F.begin() + span.afterWordRange.lowerBound,
                                                  F.begin() + span.afterWordRange.upperBound);
        span.kind = kindOfSpan(beforeWords, afterWords);
        if (span.kind == CorrectionKind::splitMerge) {
            // Inner punctuation kept: a rule learned from "pm" fixed to "p.m." would else write "p m", a wrong result.
            span.before = writtenStretch(inserted, span.beforeWordRange);
            span.after = writtenStretch(final, span.afterWordRange);
        } else {
            span.before = joinedWords(beforeWords);
            span.after = joinedWords(afterWords);
        }
        span.leadingContext = leading(span.beforeWordRange.lowerBound);
        span.trailingContext = trailing(span.beforeWordRange.upperBound);
        analysis.spans.push_back(std::move(span));
        s = e;
    }

    // The pass below pairs words by position, which holds only if both texts have the same words
    // in the same order. This form of std::equal is also false when the lengths differ.
    const bool sameWords = std::equal(I.begin(), I.end(), F.begin(), F.end(),
                                      [](const std::string& x, const std::string& y) { return canonicallyEqual(x, y); });
    if (analysis.spans.empty() && !canonicallyEqual(insertedText, finalText) && sameWords) {
        const std::size_t count = std::min(inserted.separators.size(), final.separators.size());
        const auto& SI = inserted.separators;
        const auto& SF = final.separators;
        const auto context = [&](CorrectionSpan& span, std::int64_t lower, std::int64_t upper) {
            span.leadingContext =
                k >= 1 && lower > 0 ? joinedWords(I, std::max<std::int64_t>(0, lower - k), lower) : std::string();
            span.trailingContext = k >= 1 && upper < insertedCount
                                       ? joinedWords(I, upper, std::min(upper + k, insertedCount))
                                       : std::string();
        };
        for (std::size_t i = 0; i < count; ++i) {
            // For "hello world" changed to "hello, world" the first separators reduce to "" and
            // ",", so word 0 gets a span from "hello" to "hello,". A pair that differs in spacing
            // alone is skipped.
            if (canonicallyEqual(withoutWhiteSpace(SI[i]), withoutWhiteSpace(SF[i]))) continue;
            const auto at = static_cast<std::int64_t>(i);
            CorrectionSpan span;
            span.kind = CorrectionKind::punctuationOnly;
            // The word is joined with the separator after it, and trimming removes the space that
            // leads to the next word.
            span.before = trimmingWhiteSpaceAndNewlines(I[i] + SI[i]);
            span.after = trimmingWhiteSpaceAndNewlines(F[i] + SF[i]);
            span.beforeWordRange = {at, at + 1};
            span.afterWordRange = {at, at + 1};
            context(span, at, at + 1);
            analysis.spans.push_back(std::move(span));
        }
    }
    return analysis;
}

} // namespace quillotte
