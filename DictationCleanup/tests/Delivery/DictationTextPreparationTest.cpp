/*
 * Runs prepare over a table of dictated texts and compares three results per row: the finished
 * text, the identifiers of the snippets expanded in it and the number of characters after the
 * caret. The rows switch tidying, replacement rules and snippets on and off, so that the order of
 * those steps shows in the text. A second test covers the two questions about whether a set of
 * snippets uses the clipboard or the date.
 */
#include "DictationCleanup/Delivery/DictationTextPreparation.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

Uuid idOf(std::uint8_t n) {
    Uuid id;
    id.bytes[15] = n;
    return id;
}

// Shared by the row texts and by snippet() below, because a placeholder is found by its token.
// With a single token a row can hold one distinct snippet; a second would need its own.
const std::string tok0 = "\u27E6SNIP0\u27E7";

SnippetPlaceholder snippet(std::uint8_t id, std::string expansion) {
    return {tok0, idOf(id), "trigger", "trigger", std::move(expansion)};
}

ReplacementRule rule(std::string match, std::string replacement) {
    ReplacementRule r;
    r.match = std::move(match);
    r.replacement = std::move(replacement);
    return r;
}

// The one road a dictation's text takes from the clean-up to the inserter,
// on what the recogniser really writes: lower case, no punctuation.
TEST(DictationTextPreparation, TidiesRawTextThenReplacesThenExpandsSnippets) {
    struct Row {
        const char* name;
        std::string text;
        bool isRaw;
        AppCategory category;
        // Applied before placeholders are expanded: the rule from "ann" to "Anne" leaves an
        // expansion of "Ann" alone.
        std::vector<ReplacementRule> rules;
        std::vector<SnippetPlaceholder> placeholders;
        SnippetContext snippetContext;
        std::string expected;
        std::vector<Uuid> snippets;
        // Counted from the end of the finished text. "Regards,{cursor} Ann" loses its marker and
        // leaves " Ann" behind the caret, which is 4. "Bye{cursor}" gives 0, the same as a snippet
        // with no marker.
        std::int64_t charactersAfterCaret;
    };
    // clang-format off
    const Row rows[] = {
        {"rawIsTidiedByTheRules", "so i think we should ship it on friday", true, AppCategory::prose, {}, {}, {},
         "So I think we should ship it on Friday.", {}, 0},
        {"cleanedTextIsNotTidiedAgain", "so i think", false, AppCategory::prose, {}, {}, {},
         "so i think", {}, 0},
        {"replacementsApplyToTheTidiedText", "deploy it to kubernetes today", true, AppCategory::prose,
         {rule("kubernetes", "k8s")}, {}, {}, "Deploy it to k8s today.", {}, 0},
        {"aSnippetPutsTheCaretInsideItsText", "thanks " + tok0, false, AppCategory::email, {},
         {snippet(1, "Regards,{cursor} Ann")}, {}, "thanks Regards, Ann", {idOf(1)}, 4},
        {"replacementsLeaveASnippetsOwnWords", tok0, false, AppCategory::email, {rule("ann", "Anne")},
         {snippet(1, "Ann")}, {}, "Ann", {idOf(1)}, 0},
        {"clipboardAndDateFillTheSnippet", "see " + tok0, false, AppCategory::workChat, {},
         {snippet(2, "{clipboard} from {date}")}, {"the notes", "3 Mar 2025"}, "see the notes from 3 Mar 2025",
         {idOf(2)}, 0},
        {"aCaretAtTheEndCountsAsNone", tok0, false, AppCategory::prose, {}, {snippet(3, "Bye{cursor}")}, {},
         "Bye", {idOf(3)}, 0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DictationTextPreparation::Input input;
        input.text = row.text;
        input.isRaw = row.isRaw;
        input.context.appCategory = row.category;
        input.replacementRules = row.rules;
        input.placeholders = row.placeholders;
        input.snippetContext = row.snippetContext;
        const DictationTextPreparation::Prepared prepared = DictationTextPreparation::prepare(input);
        EXPECT_EQ(prepared.text, row.expected);
        EXPECT_EQ(prepared.snippetIdentifiers, row.snippets);
        EXPECT_EQ(prepared.charactersAfterCaret, row.charactersAfterCaret);
    }
}

TEST(DictationTextPreparation, AsksForTheClipboardAndTheDateOnlyWhenASnippetShowsThem) {
    EXPECT_FALSE(DictationTextPreparation::readsClipboard({snippet(1, "Regards")}));
    EXPECT_FALSE(DictationTextPreparation::showsDate({snippet(1, "Regards")}));
    // One snippet with the marker is enough, even when it comes second and the marker sits inside
    // other text.
    EXPECT_TRUE(DictationTextPreparation::readsClipboard({snippet(1, "Regards"), snippet(2, "[{clipboard}]")}));
    EXPECT_TRUE(DictationTextPreparation::showsDate({snippet(1, "on {date}")}));
    EXPECT_FALSE(DictationTextPreparation::showsDate({}));
}

} // namespace
} // namespace quillotte
