/*
 * Pins the wording and equality of the value types that describe personalization to the user.
 * Small builders make capabilities for a table of summary sentences; other tests compare entries,
 * save results and preferences field by field, and check the labels and example sentences of a
 * learned correction.
 */
#include "DictationCore/Personalization/Service/PersonalizationSaveResult.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// An empty limit means that the engine sets none, which is different from a limit of zero.
PersonalizationCapability capabilityOf(bool learns, std::int64_t count, std::optional<std::int64_t> limit) {
    PersonalizationCapability c;
    c.engineDisplayName = "Whisper";
    c.learnsSpellings = learns;
    c.biasPhraseCount = count;
    c.biasPhraseLimit = limit;
    return c;
}

// Takes the capability by value, so the caller's copy keeps its own name.
PersonalizationCapability named(const char* name, PersonalizationCapability c) {
    c.engineDisplayName = name;
    return c;
}

TEST(PersonalizationValues, TheHintSummarySaysWhatTheEngineTakes) {
    struct Row {
        const char* name;
        PersonalizationCapability capability;
        const char* summary;
    };
    // clang-format off
    const Row rows[] = {
        {"cannotLearn",   capabilityOf(false, 5, 20),          "This model can't learn spellings; rules still apply after transcription."},
        {"overTheLimit",  capabilityOf(true, 130, 20),         "Whisper takes the first 20 of your 130 words as hints before it listens. Rules still apply after transcription."},
        {"atTheLimit",    capabilityOf(true, 20, 20),          "Whisper takes 20 of your words as hints before it listens. Rules still apply after transcription."},
        {"noLimit",       capabilityOf(true, 1500, std::nullopt), "Whisper takes 1500 of your words as hints before it listens. Rules still apply after transcription."},
        {"nameWithComma", named("Pocketsphinx, with your dictionary", capabilityOf(true, 3, std::nullopt)), "Pocketsphinx, with your dictionary takes 3 of your words as hints before it listens. Rules still apply after transcription."},
        {"commaOverLimit", named("Pocketsphinx, with your dictionary", capabilityOf(true, 130, 20)), "Pocketsphinx, with your dictionary takes the first 20 of your 130 words as hints before it listens. Rules still apply after transcription."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only a count above the limit gives the "first 20 of your 130" wording; 20 words with a
        // limit of 20 read as a plain count. An engine that cannot learn spellings gets its own
        // sentence, whatever its count or limit.
        EXPECT_EQ(row.capability.biasSummary(), row.summary);
    }
    EXPECT_EQ(capabilityOf(false, 0, {}).biasSummarySymbol(), "info.circle");
    // The symbol follows learnsSpellings alone here, since both capabilities have zero words and
    // no limit.
    EXPECT_EQ(capabilityOf(true, 0, {}).biasSummarySymbol(), "checkmark.circle");
}

TEST(PersonalizationValues, EqualityTakesEveryFieldAndTellsAnAbsentLimitFromZero) {
    // One id is shared by the entries below, so a difference between them has to come from another
    // field.
    const Uuid id = Uuid::random();
    EXPECT_EQ((SnippetEntry{id, "sig", "Best, Ada", true, 3}), (SnippetEntry{id, "sig", "Best, Ada", true, 3}));
    EXPECT_NE((SnippetEntry{id, "sig", "Best, Ada", true, 3}), (SnippetEntry{id, "sig", "Best, Ada", true, 4}));
    EXPECT_NE(capabilityOf(true, 0, std::nullopt), capabilityOf(true, 0, 0));
    EXPECT_EQ(PersonalizationSaveResult::saved(id), PersonalizationSaveResult::saved(id));
    EXPECT_NE(PersonalizationSaveResult::saved(id), PersonalizationSaveResult::saved(Uuid::random()));
    EXPECT_NE(PersonalizationSaveResult::rejected("No."), PersonalizationSaveResult::rejected("Not now."));
    // Canonically equivalent texts: "é" precomposed and decomposed.
    DictionaryEntry a{id, "caf\xC3\xA9", "", "", false, true, false, 0};
    DictionaryEntry b{id, "cafe\xCC\x81", "", "", false, true, false, 0};
    // The two spellings take five and six bytes, so a plain byte comparison of the strings would
    // call these entries different.
    EXPECT_EQ(a, b);
    EXPECT_EQ(PersonalizationPreferences::neutral(), (PersonalizationPreferences{true, false, false, false}));
}

TEST(PersonalizationValues, ACorrectionShowsItsKindRemovalAndExampleSentences) {
    // The after text is left unset, and afterText() then shows "(removed)" instead of a blank.
    LearnedCorrection c;
    c.kind = CorrectionKind::fillerRemoval;
    EXPECT_EQ(c.kindLabel(), "Filler word");
    EXPECT_EQ(c.afterText(), "(removed)");
    const LearnedCorrection::Example e{Uuid::random(), "um", "", "so", "we go"};
    EXPECT_EQ(e.sentence(LearnedCorrection::Example::Span::before), "so um we go");
    // With nothing between the two contexts, they are joined by a single space, not two.
    EXPECT_EQ(e.sentence(LearnedCorrection::Example::Span::after), "so we go");
    DictionaryEntry entry{Uuid::random(), "kubectl", "", "", false, true, false, 0};
    EXPECT_EQ(entry.written(), "kubectl");
    // Once a replacement is set, written() gives that instead of the entry's own "kubectl".
    entry.replacement = "kube control";
    EXPECT_EQ(entry.written(), "kube control");
}

} // namespace
} // namespace quillotte
