/*
 * Gives the personal data values their equality and the texts shown for them. Equality is written
 * out by hand where a type holds text, because a defaulted comparison would compare strings byte
 * by byte and tell apart two encodings of the same accented letter. A field added to one of these
 * types must therefore be added to its comparison too, or changes to it go unnoticed.
 */
#include "DictationCore/Personalization/Service/PersonalizationValues.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const DictionaryEntry& a, const DictionaryEntry& b) {
    // The usage count takes part, so an entry differs from its earlier copy once a use has been
    // counted.
    return a.id == b.id && canonicallyEqual(a.term, b.term) && canonicallyEqual(a.replacement, b.replacement) &&
           canonicallyEqual(a.pronunciation, b.pronunciation) && a.isStarred == b.isStarred &&
           a.isEnabled == b.isEnabled && a.isLearned == b.isLearned && a.usageCount == b.usageCount;
}

std::string LearnedCorrection::Example::sentence(Span span) const {
    std::string out;
    for (const std::string* piece : {&leadingContext, span == Span::before ? &beforeSpan : &afterSpan,
                                     &trailingContext}) {
        if (piece->empty()) continue;
        // The space depends on what has been written so far, not on the position of the piece.
        // With no leading context, "kelvin" and "rocks" give "kelvin rocks" without a space in
        // front.
        if (!out.empty()) out += ' ';
        out += *piece;
    }
    return out;
}

bool operator==(const LearnedCorrection::Example& a, const LearnedCorrection::Example& b) {
    return a.id == b.id && canonicallyEqual(a.beforeSpan, b.beforeSpan) && canonicallyEqual(a.afterSpan, b.afterSpan) &&
           canonicallyEqual(a.leadingContext, b.leadingContext) &&
           canonicallyEqual(a.trailingContext, b.trailingContext);
}

std::string LearnedCorrection::afterText() const { return after.empty() ? "(removed)" : after; }

std::string LearnedCorrection::kindLabel() const {
    switch (kind) {
    case CorrectionKind::casingOnly: return "Capitalisation";
    case CorrectionKind::punctuationOnly: return "Punctuation";
    case CorrectionKind::fillerRemoval: return "Filler word";
    case CorrectionKind::insertion: return "Added words";
    case CorrectionKind::deletion: return "Removed words";
    case CorrectionKind::splitMerge: return "Split or joined words";
    case CorrectionKind::recognitionFix: return "Misheard word";
    case CorrectionKind::meaningEdit: return "Reworded";
    }
    // Reached only by a value outside the named kinds. The switch has no default, so compilers can
    // warn when a new kind lacks its label.
    return "";
}

bool operator==(const LearnedCorrection& a, const LearnedCorrection& b) {
    // The examples compare element by element with their own canonical equality, so their order
    // matters.
    return a.id == b.id && canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after) &&
           a.kind == b.kind && a.state == b.state && a.occurrences == b.occurrences &&
           a.distinctSessions == b.distinctSessions && a.reversals == b.reversals && a.examples == b.examples &&
           a.awaitsApproval == b.awaitsApproval && a.isUserAdded == b.isUserAdded && a.isFromHistory == b.isFromHistory;
}

bool operator==(const SnippetEntry& a, const SnippetEntry& b) {
    return a.id == b.id && canonicallyEqual(a.trigger, b.trigger) && canonicallyEqual(a.expansion, b.expansion) &&
           a.isEnabled == b.isEnabled && a.usageCount == b.usageCount;
}

std::string PersonalizationCapability::biasSummary() const {
    if (!learnsSpellings) return "This model can't learn spellings; rules still apply after transcription.";
    const std::string& subject = engineDisplayName;
    // The optional is tested for presence, not for its number. A limit of 50 with 80 words gives
    // "the first 50 of your 80 words"; a limit equal to the count, or none at all, takes the plain
    // sentence below.
    if (biasPhraseLimit && *biasPhraseLimit < biasPhraseCount)
        return subject + " takes the first " + std::to_string(*biasPhraseLimit) + " of your " +
               std::to_string(biasPhraseCount) + " words as hints before it listens. " +
               "Rules still apply after transcription.";
    return subject + " takes " + std::to_string(biasPhraseCount) + " of your words as hints " +
           "before it listens. Rules still apply after transcription.";
}

bool operator==(const PersonalizationCapability& a, const PersonalizationCapability& b) {
    return canonicallyEqual(a.engineDisplayName, b.engineDisplayName) && a.learnsSpellings == b.learnsSpellings &&
           a.supportsCustomLanguageModel == b.supportsCustomLanguageModel &&
           a.learnsFromDictations == b.learnsFromDictations && a.supportsAtypicalSpeech == b.supportsAtypicalSpeech &&
           a.canWatchEdits == b.canWatchEdits && a.biasPhraseCount == b.biasPhraseCount &&
           a.biasPhraseLimit == b.biasPhraseLimit && canonicallyEqual(a.customModelMessage, b.customModelMessage);
}

} // namespace quillotte
