#pragma once

#include "DictationCore/Personalization/CorrectionKind.h"
#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Support/Uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The personal data as the dictionary, corrections and snippets panes see
// it through PersonalizationService: plain values, copied freely between
// threads. Texts compare under canonical equivalence.

// One term of the personal dictionary as shown and edited. Made with every
// field given; the initialisers only keep a default-made value from holding
// an indeterminate flag or count.
struct DictionaryEntry {
    Uuid id;
    std::string term;
    // Empty: no replacement.
    std::string replacement;
    // X-SAMPA symbols separated by spaces; empty: none.
    std::string pronunciation;
    bool isStarred = false;
    bool isEnabled = true;
    bool isLearned = false;
    std::int64_t usageCount = 0;

    // The replacement when there is one, else the term.
    const std::string& written() const { return replacement.empty() ? term : replacement; }
    friend bool operator==(const DictionaryEntry& a, const DictionaryEntry& b);
};

// One learned correction with its evidence. Made with every field given, as
// a dictionary entry is.
struct LearnedCorrection {
    // One sentence in which the correction was seen.
    struct Example {
        Uuid id;
        std::string beforeSpan;
        std::string afterSpan;
        std::string leadingContext;
        std::string trailingContext;

        enum class Span { before, after };
        // The context and the chosen span, empty pieces left out, joined by spaces.
        std::string sentence(Span span) const;
        friend bool operator==(const Example& a, const Example& b);
    };

    Uuid id;
    std::string before;
    // Empty: the correction removes the text.
    std::string after;
    CorrectionKind kind = CorrectionKind::recognitionFix;
    LearnedRuleState state = LearnedRuleState::suggested;
    std::int64_t occurrences = 0;
    std::int64_t distinctSessions = 0;
    std::int64_t reversals = 0;
    std::vector<Example> examples;
    bool awaitsApproval = false;
    bool isUserAdded = false;
    bool isFromHistory = false;

    // `after`, or "(removed)" when it is empty.
    std::string afterText() const;
    std::string kindLabel() const;
    friend bool operator==(const LearnedCorrection& a, const LearnedCorrection& b);
};

// A snippet as the snippets pane lists and edits it. Made with all five
// fields given; the initialisers only keep a default-made value from holding
// an indeterminate flag and count, which C++ would otherwise leave there.
struct SnippetEntry {
    Uuid id;
    std::string trigger;
    std::string expansion;
    bool isEnabled = true;
    // Counted by the store; only shown.
    std::int64_t usageCount = 0;
    friend bool operator==(const SnippetEntry& a, const SnippetEntry& b);
};

// What the speech engine in use can learn, as the coordinator publishes it.
struct PersonalizationCapability {
    std::string engineDisplayName;
    bool learnsSpellings = false;
    bool supportsCustomLanguageModel = false;
    bool learnsFromDictations = false;
    bool supportsAtypicalSpeech = false;
    bool canWatchEdits = false;
    std::int64_t biasPhraseCount = 0;
    // None: the engine sets no limit (which is not a limit of 0).
    std::optional<std::int64_t> biasPhraseLimit;
    // Empty when there is nothing to say.
    std::string customModelMessage;

    // The empty capability: no name, every switch off, no phrases, no limit.
    static PersonalizationCapability empty() { return {}; }
    // The sentence the dictionary pane shows about hints.
    std::string biasSummary() const;
    std::string biasSummarySymbol() const { return learnsSpellings ? "checkmark.circle" : "info.circle"; }
    friend bool operator==(const PersonalizationCapability& a, const PersonalizationCapability& b);
};

// The four personalization switches.
struct PersonalizationPreferences {
    bool learnsFromMyEdits = true;
    bool watchesEdits = false;
    bool optimisesForSpeechPattern = false;
    bool usesCustomLanguageModel = false;

    // Answered when there is nobody to ask: learning from edits on, the rest off.
    static PersonalizationPreferences neutral() { return {}; }
    friend constexpr bool operator==(const PersonalizationPreferences&, const PersonalizationPreferences&) = default;
};

} // namespace quillotte
