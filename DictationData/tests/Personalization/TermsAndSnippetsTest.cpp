/*
 * Saves, edits, uses and deletes dictionary terms and snippets through the fixture's store, and
 * checks the rows, refusal sentences and log lines that come back. Terms and snippet triggers
 * share one namespace, so the refusal tests put an entry in each list before trying new ones. The
 * save helpers and `run` give results that `valueOf` unwraps and `refusal` turns into a sentence,
 * empty when the save was accepted. The last test follows terms, learned rules and snippets on to
 * the replacement rules and snippet definitions built from them.
 */
#include "DictationData/tests/support/PersonalizationFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using testing::valueOf;

class Terms : public testing::PersonalizationTest {};

// Takes a whole string as the piece, so that a letter made of two code points can be repeated as
// one.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct TermRow {
    const char* name;
    std::string term;
    const char* message; // "" when accepted
};

// The rows share one store, so each is judged against the two entries saved first and the rows
// accepted before it. "DR  WHO!" collides with "Dr. Who" because case, punctuation and extra
// spaces do not count, and the refusal quotes the saved spelling. The limit counts letters as a
// reader sees them: sixty times e plus U+0301 is 120 code points and 180 bytes of UTF-8, and still
// passes.
TEST_F(Terms, NewTermsAreCheckedAgainstEveryTermAndTrigger) {
    ASSERT_TRUE(saveTerm("Dr. Who").has_value());
    ASSERT_TRUE(saveSnippet("my address").has_value());
    // clang-format off
    const std::vector<TermRow> rows = {
        {"sameWordsOtherCase",   "DR  WHO!",            "There is already a dictionary entry for \u201cDr. Who\u201d."},
        {"triggerOfASnippet",    "My Address",          "\u201cmy address\u201d is already used by the other list. A word can be a dictionary term or a snippet trigger, not both."},
        {"onlyPunctuation",      " ?! ",                "Type something first."},
        {"sixtyCharacters",      std::string(60, 'k'),  ""},
        {"sixtyOneCharacters",   std::string(61, 'q'),  "Keep this to 60 characters or fewer."},
        {"sixtyAccentedLetters", repeated("e\u0301", 60),  ""},
    };
    // clang-format on
    for (const TermRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refusal(saveTerm(row.term)), row.message);
    }
    // "Dr. Who" plus the two accepted rows; a refused row leaves nothing behind, and the snippet
    // is not in this list.
    EXPECT_EQ(valueOf(run(store->dictionaryTerms())).size(), 3u);
}

TEST_F(Terms, EditingKeepsTheRowItsUsesAndItsCreation) {
    const Uuid id = *Uuid::fromString("00000000-0000-0000-0000-0000000000AA");
    EXPECT_EQ(valueOf(saveTerm("kubernetes", id, Date{100})), id);
    // The repeated identifier earns one use for the call, and the random one, which has no row,
    // does not make the call fail.
    valueOf(run(store->recordDictionaryTermUse({id, id, Uuid::random()})));
    // Saving under a known identifier updates that row. The new text matches the row's own old
    // term, which is no duplicate, and it is stored as typed, trailing space included.
    EXPECT_EQ(valueOf(saveTerm("Kubernetes ", id, Date{200})), id);
    auto terms = valueOf(run(store->dictionaryTerms()));
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(terms[0].term, "Kubernetes ");
    EXPECT_EQ(terms[0].usageCount, 1);
    EXPECT_EQ(terms[0].createdAt, Date{100});
    EXPECT_EQ(terms[0].modifiedAt, Date{200});
    // Two saves, two lines: neither the term's text nor the recorded use shows up in the log.
    EXPECT_THAT(personalizationLog(), ElementsAre("dictionary term saved starred=false",
                                                  "dictionary term saved starred=false"));
}

TEST_F(Terms, TermsAreListedOldestFirstAndDeletedOnce) {
    // Saved first but dated later, so an order by insertion would put it ahead of "alpha".
    const Uuid later = valueOf(saveTerm("zeta", std::nullopt, Date{300}));
    valueOf(saveTerm("alpha", std::nullopt, Date{100}));
    auto terms = valueOf(run(store->dictionaryTerms()));
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0].term, "alpha");
    valueOf(run(store->deleteDictionaryTerm(later)));
    EXPECT_EQ(refusal(run(store->deleteDictionaryTerm(later))), "That dictation is no longer in the history.");
}

class Snippets : public testing::PersonalizationTest {};

// The trigger is checked before the expansion: with 61 and 4001 characters the answer speaks of
// the trigger's limit. Both limits are inclusive, 60 and 4000. Only the trigger must hold
// something; an empty expansion is accepted.
TEST_F(Snippets, TriggersAndExpansionsAreChecked) {
    ASSERT_TRUE(saveSnippet("sig").has_value());
    ASSERT_TRUE(saveTerm("Zorbex").has_value());
    EXPECT_EQ(refusal(saveSnippet(std::string(60, 't'), std::string(4000, 'e'))), "");
    EXPECT_EQ(refusal(saveSnippet("", "")), "Type something first.");
    EXPECT_EQ(refusal(saveSnippet(std::string(61, 't'), std::string(4001, 'e'))), "Keep this to 60 characters or fewer.");
    EXPECT_EQ(refusal(saveSnippet("long one", std::string(4001, 'e'))), "Keep the expansion to 4000 characters or fewer.");
    EXPECT_EQ(refusal(saveSnippet("SIG!")), "There is already a snippet for \u201csig\u201d.");
    EXPECT_EQ(refusal(saveSnippet("zorbex")),
              "\u201cZorbex\u201d is already used by the other list. A word can be a dictionary term or a snippet "
              "trigger, not both.");
    EXPECT_EQ(refusal(saveSnippet("empty expansion", "")), "");
}

TEST_F(Snippets, UsesCountOnceAndAreNoEdit) {
    const Uuid id = valueOf(saveSnippet("sig", "Best, Anna", std::nullopt, Date{100}));
    valueOf(run(store->recordSnippetUse({id, id})));
    auto snippets = valueOf(run(store->snippets()));
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0].usageCount, 1);
    // A use raises the count but must leave the modification date where the save put it.
    EXPECT_EQ(snippets[0].modifiedAt, Date{100});
    EXPECT_EQ(refusal(run(store->deleteSnippet(Uuid::random()))), "That dictation is no longer in the history.");
}

// Saving under an identifier the store does not hold creates a row with that identifier, and later
// saves find it again. The final row keeps its creation date of 100 and its one use, and takes
// text and date from the third save.
TEST_F(Snippets, AGoneIdentifierComesBackAsANewRowThatLaterSavesUpdate) {
    const Uuid gone = Uuid::random();
    EXPECT_EQ(valueOf(saveSnippet("brb", "be right back", gone, Date{100})), gone);
    valueOf(run(store->recordSnippetUse({gone})));
    EXPECT_EQ(valueOf(saveSnippet("BRB  now", "back soon", gone, Date{200})), gone);
    EXPECT_EQ(valueOf(saveSnippet("  brb now", "back soon", gone, Date{300})), gone)
        << "the same trigger in another case or spacing is the row's own";
    auto snippets = valueOf(run(store->snippets()));
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_EQ(snippets[0], (SnippetRecord{gone, "  brb now", "back soon", true, 1, Date{100}, Date{300}}));
}

TEST_F(Snippets, ASaveLogsTheExpansionsLengthAndNeverItsTexts) {
    valueOf(saveSnippet("home address", "12 Rue Saint-Honor\u00e9, Paris"));
    // The length counts characters, not bytes: the é is one character but two bytes in UTF-8,
    // which would make 27.
    EXPECT_THAT(personalizationLog(), ElementsAre("snippet saved length=26"));
}

class Pipeline : public testing::PersonalizationTest {};

// "jason" was saved after "kube" but has one use against none, so it comes first. The disabled
// term is left out, and so is "tolvane", whose learned rule was never made active.
TEST_F(Pipeline, EnabledTermsByUseThenActiveLearnedRules) {
    auto kube = term("kube");
    kube.allowsFuzzyMatch = false;
    const Uuid rare = valueOf(run(store->saveDictionaryTerm(kube, Date{1})));
    const Uuid often = valueOf(run(store->saveDictionaryTerm(term("jason", "JSON"), Date{2})));
    auto off = term("disabled");
    off.isEnabled = false;
    valueOf(run(store->saveDictionaryTerm(off, Date{3})));
    valueOf(run(store->recordDictionaryTermUse({often})));
    const auto active = valueOf(run(store->addMishearing("cooper", "Kuper", MishearingOrigin::typedByHand, "Mac", Date{4})));
    valueOf(run(store->setLearnedRuleState(LearnedRuleState::active, active.identifier, Date{5})));
    valueOf(run(store->addMishearing("tolvane", "Tollvane", MishearingOrigin::typedByHand, "Mac", Date{6})));

    auto rules = valueOf(run(store->replacementRules()));
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0], (ReplacementRule{often, "jason", "JSON", true, true}));
    // A term without a replacement of its own stands on both sides of the rule, which still fixes
    // the spelling's case.
    EXPECT_EQ(rules[1], (ReplacementRule{rare, "kube", "kube", true, false}));
    // Learned rules follow the terms and do not match fuzzily here, unlike "jason", which kept the
    // default.
    EXPECT_EQ(rules[2], (ReplacementRule{active.identifier, "cooper", "Kuper", true, false}));

    const Uuid hidden = valueOf(run(store->saveSnippet(std::nullopt, "hidden", "x", false, Date{7})));
    const Uuid shown = valueOf(run(store->saveSnippet(std::nullopt, "shown", "y", true, Date{8})));
    (void)hidden;
    // Snippets saved with the enabled flag off do not reach the definitions.
    EXPECT_THAT(valueOf(run(store->snippetDefinitions())), ElementsAre(SnippetDefinition{shown, "shown", "y", true}));
}

} // namespace
} // namespace quillotte
