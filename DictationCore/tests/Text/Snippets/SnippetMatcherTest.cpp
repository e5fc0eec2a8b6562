/*
 * Checks the path of a snippet from spoken trigger to inserted text. Marking replaces enabled
 * triggers with numbered tokens and returns placeholders that remember what each token stands for.
 * The marked text may then be edited, and expansion swaps the surviving tokens for their text,
 * fills in the date and clipboard markers and works out the caret position. The placeholders from
 * marking have to be carried along to expansion, as a token holds nothing but a number.
 */
#include "DictationCore/Text/Snippets/SnippetMatcher.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

Uuid idOf(std::uint8_t n) {
    Uuid id;
    id.bytes[15] = n;
    return id;
}

const std::string tok0 = "\u27E6SNIP0\u27E7";
const std::string tok1 = "\u27E6SNIP1\u27E7";

// The trigger and the matched text are filler here, because the expansion tests look only at the
// token, id and expansion.
SnippetPlaceholder placeholder(std::string token, std::uint8_t id, std::string expansion) {
    return {std::move(token), idOf(id), "trigger", "trigger", std::move(expansion)};
}

TEST(SnippetMatcher, MarksEnabledTriggersWithNumberedTokens) {
    // The third and fourth triggers share the key "sig", so the earlier one wins. The second is
    // disabled and must stay in the text as it is.
    const std::vector<SnippetDefinition> snippets = {
        {idOf(1), "my address", "1 Main St", true},
        {idOf(2), "sign off", "Bye", false},
        {idOf(3), "Sig.", "Regards", true},
        {idOf(4), "sig", "never matched", true},
    };
    const auto result = SnippetMatcher::markTriggers("Send to My  Address, sign off, sig!", snippets);
    // The disabled snippet uses up no number: the third definition gets token 1. Punctuation after
    // a trigger stays outside the token.
    EXPECT_EQ(result.text, "Send to " + tok0 + ", sign off, " + tok1 + "!");
    ASSERT_EQ(result.placeholders.size(), 2u);
    // A placeholder keeps both the trigger as defined and the words as found, here with their
    // capitals and double space.
    EXPECT_EQ(result.placeholders[0], (SnippetPlaceholder{tok0, idOf(1), "my address", "My  Address", "1 Main St"}));
    EXPECT_EQ(result.placeholders[1], (SnippetPlaceholder{tok1, idOf(3), "Sig.", "sig", "Regards"}));
    EXPECT_EQ(SnippetMatcher::placeholderToken(12), "\u27E6SNIP12\u27E7");
    EXPECT_TRUE(SnippetMatcher::isPlaceholderToken(SnippetMatcher::placeholderToken(12)));
    // The whole word has to be a token: these lack digits, have a letter for a number, carry a
    // trailing full stop, miss the brackets or are empty.
    for (const char* word : {"\u27E6SNIP\u27E7", "\u27E6SNIPx\u27E7", "\u27E6SNIP1\u27E7.", "SNIP1", ""}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(SnippetMatcher::isPlaceholderToken(word));
    }
}

TEST(SnippetMatcher, NoEnabledSnippetLeavesTextUnchanged) {
    const std::vector<SnippetDefinition> snippets = {{idOf(1), "sig", "Regards", false}};
    const auto result = SnippetMatcher::markTriggers("sig  sig", snippets);
    EXPECT_EQ(result.text, "sig  sig");
    EXPECT_TRUE(result.placeholders.empty());
    // An enabled trigger without a word has no key to match, so it must not fire on identical
    // punctuation.
    const std::vector<SnippetDefinition> wordless = {{idOf(1), "?!", "x", true}};
    EXPECT_EQ(SnippetMatcher::markTriggers("?! yes", wordless).text, "?! yes");
}

// Marking, clean-up that keeps the tokens, and expansion at insertion.
TEST(SnippetMatcher, TokensSurviveARoundTripAndExpand) {
    const std::vector<SnippetDefinition> snippets = {
        {idOf(1), "sig", "Regards, Ann", true},
        {idOf(2), "today", "on {date}", true},
    };
    const auto marked = SnippetMatcher::markTriggers("sig and today and sig", snippets);
    // Both occurrences of sig share one token, yet there are three placeholders, one for each
    // occurrence.
    EXPECT_EQ(marked.text, tok0 + " and " + tok1 + " and " + tok0);
    ASSERT_EQ(marked.placeholders.size(), 3u);

    // Stands in for a clean-up step that adds quotes and a full stop directly against the tokens,
    // which must still be recognised.
    const std::string cleaned = "\u201C" + marked.text + ".\u201D";
    EXPECT_TRUE(SnippetMatcher::allTokensPresent(cleaned, marked.placeholders));
    const auto expanded = SnippetMatcher::expand(cleaned, marked.placeholders, {"clip", "3 Mar 2025"});
    EXPECT_EQ(expanded.text, "\u201CRegards, Ann and on 3 Mar 2025 and Regards, Ann.\u201D");
    EXPECT_EQ(expanded.expandedSnippetIDs, (std::vector{idOf(1), idOf(2)})) << "a snippet matched twice is listed once";
    EXPECT_TRUE(expanded.unresolvedTokens.empty());
    // No expansion holds a cursor marker, so no caret position is reported.
    EXPECT_EQ(expanded.caretOffset, std::nullopt);
}

TEST(SnippetMatcher, LostTokenIsReported) {
    const std::vector<SnippetPlaceholder> placeholders = {placeholder(tok0, 1, "A"), placeholder(tok1, 2, "B")};
    const std::string cleaned = "only " + tok1;
    EXPECT_FALSE(SnippetMatcher::allTokensPresent(cleaned, placeholders));
    // With no placeholders there is nothing to lose, so the check passes whatever the text is.
    EXPECT_TRUE(SnippetMatcher::allTokensPresent("anything", {}));
    const auto expanded = SnippetMatcher::expand(cleaned, placeholders, {});
    EXPECT_EQ(expanded.text, "only B");
    // A lost token is listed and its snippet id left out of the expanded ids, while the tokens
    // that remain are still expanded.
    EXPECT_EQ(expanded.unresolvedTokens, std::vector{tok0});
    EXPECT_EQ(expanded.expandedSnippetIDs, std::vector{idOf(2)});
}

TEST(SnippetMatcher, CaretOffsetCountsCharacters) {
    // The caret is an offset in characters of the final text, not bytes. In "clipboardBefore" the
    // emoji with its modifier is 1, the space 1 and the clipboard word 4, which puts the caret at
    // 6.
    struct Row {
        const char* name;
        std::string text;
        std::string expansion;
        std::string clipboard;
        std::string expected;
        std::optional<std::size_t> caret;
    };
    // clang-format off
    const Row rows[] = {
        {"expansionCursor",  tok0,                  "Dear team,{cursor} Regards", "",   "Dear team, Regards", 10},
        {"firstOfTwo",       tok0,                  "a{cursor}b{cursor}c",        "",   "abc",                1},
        {"noPlaceholder",    "x{cursor}y {cursor}", "",                           "",   "xy ",                1},
        {"emptyClipboard",   tok0,                  "[{clipboard}]{cursor}",      "",   "[]",                 2},
        {"clipboardBefore",  "\U0001F44D\U0001F3FD " + tok0, "{clipboard}{cursor}!", "caf\u00E9", "\U0001F44D\U0001F3FD caf\u00E9!", 6},
        {"caseSensitive",    tok0,                  "{Cursor}{Date}",             "",   "{Cursor}{Date}",     std::nullopt},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<SnippetPlaceholder> placeholders;
        // An empty expansion in a row means no placeholder at all. That row shows that cursor
        // markers in the text itself are handled too, the first one setting the caret and the
        // others being removed.
        if (!row.expansion.empty()) placeholders.push_back(placeholder(tok0, 1, row.expansion));
        const auto expanded = SnippetMatcher::expand(row.text, placeholders, {row.clipboard, "today"});
        EXPECT_EQ(expanded.text, row.expected);
        EXPECT_EQ(expanded.caretOffset, row.caret);
    }
}

// The clipboard is the user's data: it goes in as it stands, after the date
// and caret markers of the expansion have been dealt with.
TEST(SnippetMatcher, ClipboardTextIsInsertedUnaltered) {
    const std::vector<SnippetPlaceholder> placeholders = {placeholder(tok0, 1, "<{clipboard}>{date}{cursor}")};
    // The clipboard holds the same markers and token that expansion looks for. If it went in too
    // early, its date marker would turn into "today", its cursor marker would take the caret, and
    // its token could be expanded again.
    const std::string clipboard = "{date} {cursor} " + tok0;
    const auto expanded = SnippetMatcher::expand("x " + tok0, placeholders, {clipboard, "today"});
    EXPECT_EQ(expanded.text, "x <{date} {cursor} " + tok0 + ">today");
    EXPECT_EQ(expanded.caretOffset, 32u) << "the end: \"x <\" 3, the clipboard 23, \">today\" 6 characters";
}

} // namespace
} // namespace quillotte
