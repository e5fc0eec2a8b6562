/*
 * Runs the dictionary pane's model against a fake service and a hand-driven scheduler, from
 * loading and searching through drafts, corrections, import and export. The tests put entries
 * straight into the service, and the model sees them once load has run. Edits go through a draft
 * that is checked and then saved: success clears the draft, while a problem or refusal keeps it
 * and is published beside it. The export document and the debug seed, which can fill the
 * mishearing form on load, are tested here as well. The debug switch and its reader are shared by
 * the whole process, so the test that sets them also puts them back.
 */
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/PersonalizationExportDocument.h"
#include "DictationUI/tests/Personalization/FakePersonalizationService.h"

#include <gtest/gtest.h>

namespace quillotte::testing {
namespace {

class DictionaryPane : public ::testing::Test {
protected:
    // Entries, symbols or engine values changed in the service after this call are not in the
    // model until it is loaded again or an action refreshes it.
    void load() { run(scheduler, model->load()); }
    std::vector<std::string> shownTerms() {
        std::vector<std::string> shown;
        for (const auto& entry : model->visibleEntries()) shown.push_back(entry.term);
        return shown;
    }
    // Each call starts a new draft, so nothing carries over from the case before. It only checks
    // the draft and saves nothing.
    DictionaryDraftProblems checked(std::string termText, std::string pronunciation = "") {
        model->beginNewTerm();
        model->draft.mutate([&](auto& d) {
            d->term = termText;
            d->pronunciation = pronunciation;
        });
        return model->validateDraft();
    }

    // Members are initialised in the order they are declared, and the model is made from the other
    // two, so it has to come last.
    ManualScheduler scheduler;
    std::shared_ptr<FakePersonalizationService> service = std::make_shared<FakePersonalizationService>();
    std::shared_ptr<DictionaryPaneModel> model = DictionaryPaneModel::make(service, scheduler.main());
};

TEST_F(DictionaryPane, SearchFoldsCaseAndAccentsAndTheListIsStarredThenUsedThenByTerm) {
    service->terms = {term("Banana"),
                      term("Café"),
                      term("apple"),
                      term("Kubernetes", "Tab"),
                      term("zeta", "", true, 3),
                      term("omega", "", true, 7)};
    service->terms[0].pronunciation = "ab";
    load();
    // The starred terms come first, omega with 7 uses before zeta with 3. The others all have no
    // uses and fall back to the order of their terms, where case does not count: apple stands
    // before Banana.
    EXPECT_EQ(shownTerms(), (std::vector<std::string>{"omega", "zeta", "apple", "Banana", "Café", "Kubernetes"}));
    // Spaces and punctuation fold away to nothing, and a search with nothing left in it shows the
    // whole list.
    model->searchText.set("  ?! ");
    EXPECT_EQ(shownTerms().size(), 6u);
    model->searchText.set("cafe");
    EXPECT_EQ(shownTerms(), std::vector<std::string>{"Café"});
    // The replacement is searched, the pronunciation is not.
    model->searchText.set("ab");
    // Kubernetes matches through its replacement, Tab. Banana, whose pronunciation is exactly the
    // searched text, stays out.
    EXPECT_EQ(shownTerms(), std::vector<std::string>{"Kubernetes"});
}

TEST_F(DictionaryPane, TheDraftCheckNamesTheFirstProblemOfTheTermAndOfThePronunciation) {
    service->terms = {term("Kubernetes")};
    service->snippets = {snippet("sig")};
    service->symbols = PhonemeSymbolSet{"en_US", {"k", "E", "t"}};
    load();
    const std::string sixty(60, 'a');
    // Sixty characters are still allowed and sixty-one are not. The clash with Kubernetes is found
    // despite the small k and the exclamation mark, and the message quotes the stored spelling. In
    // the last case both fields fail at once: of the six unknown symbols a to f four are named and
    // two counted, while k is known and not mentioned.
    struct Case {
        std::string term, pronunciation;
        std::optional<std::string> termProblem, pronunciationProblem;
    } cases[] = {
        {"  ", "", "Type something first.", {}},
        {sixty, "k E t", {}, {}},
        {sixty + "a", "", "Keep this to 60 characters or fewer.", {}},
        {"kubernetes!", "", "There is already a dictionary entry for \u201cKubernetes\u201d.", {}},
        {"Sig",
         "",
         "\u201csig\u201d is already used by the other list. A word can be a dictionary term or a snippet trigger, "
         "not both.",
         {}},
        {"", "a b c d e f k", "Type something first.",
         "\u201ca\u201d, \u201cb\u201d, \u201cc\u201d, \u201cd\u201d and 2 more is not an X-SAMPA symbol this "
         "model knows."},
    };
    for (const auto& c : cases) {
        auto problems = checked(c.term, c.pronunciation);
        EXPECT_EQ(problems.term, c.termProblem) << c.term;
        EXPECT_EQ(problems.pronunciation, c.pronunciationProblem) << c.pronunciation;
        // The result is both returned and published, and the two must agree, since the sheet can
        // show only what is published.
        EXPECT_EQ(model->draftProblems.get(), problems);
    }
    // Editing a term and keeping it as it was is no clash with itself.
    model->beginEditing(service->terms[0]);
    EXPECT_TRUE(model->validateDraft().isEmpty());
}

TEST_F(DictionaryPane, SavingAnEditKeepsUsageAndLearnedAndARefusalKeepsTheSheetOpen) {
    // Nine uses and the learned mark are not part of what is edited, so the save has to carry them
    // over from the stored entry.
    auto stored = term("kubectl", "", false, 9);
    stored.isLearned = true;
    service->terms = {stored};
    load();
    model->beginEditing(service->terms[0]);
    model->draft.mutate([](auto& d) { d->replacement = " kube control \n"; });
    run(scheduler, model->saveDraft());
    ASSERT_EQ(service->savedTerms.size(), 1u);
    EXPECT_EQ(service->savedTerms[0].id, stored.id);
    // The spaces and the line break around the replacement are trimmed on the way to the service.
    EXPECT_EQ(service->savedTerms[0].replacement, "kube control");
    EXPECT_EQ(service->savedTerms[0].usageCount, 9);
    EXPECT_TRUE(service->savedTerms[0].isLearned);
    EXPECT_FALSE(model->draft.get());

    model->beginNewTerm();
    // The new draft is still empty, so the model's own check stops the save. The draft stays open
    // and is the one filled in further down.
    run(scheduler, model->saveDraft());
    EXPECT_EQ(service->savedTerms.size(), 1u) << "an empty term never reaches the service";
    EXPECT_EQ(model->draftProblems.get().term, "Type something first.");

    service->refusal = "The store is not open.";
    // The count of loads is noted so that a refused save can be shown not to reload the list.
    const int loads = service->termLoads;
    model->draft.mutate([](auto& d) { d->term = "Quillotte"; });
    run(scheduler, model->saveDraft());
    EXPECT_TRUE(model->draft.get());
    // A refusal by the service is shown in the same place as a problem with the term.
    EXPECT_EQ(model->draftProblems.get().term, "The store is not open.");
    EXPECT_EQ(service->termLoads, loads);
    // The fake records a save even when it refuses it, so the last entry is the refused one: a new
    // term, with no uses and not learned.
    EXPECT_EQ(service->savedTerms.back().usageCount, 0);
    EXPECT_FALSE(service->savedTerms.back().isLearned);
}

// The engine's summary ("takes N of your words") follows a saved term at
// once, as the engine was told it on the save, not only at the next load.
TEST_F(DictionaryPane, TheEnginesCountFollowsASavedTerm) {
    service->engine.learnsSpellings = true;
    load();
    EXPECT_EQ(model->capability.get().biasPhraseCount, 0);
    model->beginNewTerm();
    model->draft.mutate([](auto& d) { d->term = "Quillotte"; });
    // The fake's figure is changed by hand just before the save, and the test does not call load
    // again, so the 1 can only arrive through the save.
    service->engine.biasPhraseCount = 1;
    run(scheduler, model->saveDraft());
    EXPECT_EQ(model->capability.get().biasPhraseCount, 1);
}

TEST_F(DictionaryPane, ADeletedTermsOpenDraftStaysAndIsSavedAgainUnderItsIdWithNoUses) {
    auto stored = term("Kubernetes", "", false, 9);
    stored.isLearned = true;
    service->terms = {stored, term("kubectl")};
    load();
    model->beginEditing(service->terms[0]);
    model->draft.mutate([](auto& d) { d->replacement = "k8s"; });
    // The entry is removed from the store while its draft is still open with an unsaved
    // replacement.
    run(scheduler, model->remove(stored.id));
    ASSERT_TRUE(model->draft.get()) << "deleting leaves the open draft as it was";
    EXPECT_EQ(model->draft.get()->replacement, "k8s");
    EXPECT_EQ(service->terms.size(), 1u);

    // A notice is set beforehand so that the check at the end can see the save clear it.
    model->notice.set("Added 1 term.");
    run(scheduler, model->saveDraft());
    EXPECT_FALSE(model->draft.get());
    ASSERT_EQ(service->terms.size(), 2u);
    // With the first entry deleted, kubectl moved up to index 0 and the saved term was added after
    // it. It keeps its id, but there is no stored entry left to take the nine uses and the learned
    // mark from, so both start afresh.
    EXPECT_EQ(service->terms[1].id, stored.id);
    EXPECT_EQ(service->terms[1].replacement, "k8s");
    EXPECT_EQ(service->savedTerms.back().usageCount, 0);
    EXPECT_FALSE(service->savedTerms.back().isLearned);
    EXPECT_FALSE(model->notice.get());
}

TEST_F(DictionaryPane, CorrectionsAreAcceptedByTabAndAMishearingIsSentAsTyped) {
    LearnedCorrection fromHistory;
    fromHistory.id = Uuid::random();
    fromHistory.before = "teh";
    fromHistory.after = "the";
    fromHistory.isFromHistory = true;
    service->corrections = {fromHistory};
    load();
    EXPECT_EQ(model->suggestedFromHistoryCount(), 1);
    // Accepting moves the correction from suggested to active, so one count falls as the other
    // rises.
    run(scheduler, model->accept(fromHistory.id));
    EXPECT_EQ(model->suggestedFromHistoryCount(), 0);
    EXPECT_EQ(model->correctionCount(LearnedRuleState::active), 1);

    // The tab is moved away from suggested first, so that the switch back after a successful
    // submit can be seen.
    model->correctionTab.set(LearnedRuleState::active);
    model->beginMishearing();
    // One side is blank, so nothing is sent, and no problem is shown either.
    model->mishearingDraft.set(MishearingDraft{"  ", "x"});
    run(scheduler, model->submitMishearing());
    EXPECT_TRUE(service->addedPairs.empty());
    EXPECT_FALSE(model->mishearingProblem.get());

    model->mishearingDraft.set(MishearingDraft{" a", "b "});
    service->refusal = "The store is not open.";
    run(scheduler, model->submitMishearing());
    EXPECT_EQ(model->mishearingProblem.get(), "The store is not open.");
    // After a refusal the form stays open with its text, so the same pair can be submitted again
    // below without typing it anew.
    EXPECT_TRUE(model->mishearingDraft.get());

    service->refusal.reset();
    run(scheduler, model->submitMishearing());
    // Unlike a term's replacement, the pair is not trimmed: the spaces before a and after b reach
    // the service.
    EXPECT_EQ(service->addedPairs.back(), std::make_pair(std::string(" a"), std::string("b ")));
    EXPECT_FALSE(model->mishearingDraft.get());
    EXPECT_EQ(model->correctionTab.get(), LearnedRuleState::suggested);
    EXPECT_EQ(model->correctionCount(LearnedRuleState::suggested), 1);
}

TEST_F(DictionaryPane, ImportSkipsKnownTermsDropsUncheckablePronunciationsAndSaysWhatHappened) {
    // The stored term has no accent, while the first row of the import does. The two fold to the
    // same word, so that row is the one skipped.
    service->terms = {term("Cafe")};
    load();
    run(scheduler,
        model->importDictionary("term,replacement,pronunciation\ncafé,,\nkubectl,kube control,kEt\n", false));
    ASSERT_EQ(service->terms.size(), 2u);
    EXPECT_EQ(service->terms[1].term, "kubectl");
    EXPECT_EQ(service->terms[1].replacement, "kube control");
    EXPECT_EQ(service->terms[1].pronunciation, "") << "no symbol list: the pronunciation cannot be kept";
    EXPECT_EQ(model->notice.get(), "Added 1 term. 1 was skipped.");
    // The model's own list has the new term too, without the test calling load.
    EXPECT_EQ(model->entries.get().size(), 2u);

    // With a published list the pronunciation is checked: one it accepts is
    // kept, one with a symbol it lacks is dropped and its term still added.
    service->symbols = PhonemeSymbolSet{"en_US", {"k", "E", "t"}};
    // The model takes up the symbol list when it loads, so the import below would not know it
    // without this call.
    load();
    run(scheduler, model->importDictionary("term,replacement,pronunciation\nket,,k E t\nkez,,k E z\n", false));
    ASSERT_EQ(service->terms.size(), 4u);
    EXPECT_EQ(service->terms[2].pronunciation, "k E t");
    EXPECT_EQ(service->terms[3].term, "kez");
    // The z is not in the list, which drops the pronunciation but not the term.
    EXPECT_EQ(service->terms[3].pronunciation, "");
    // With nothing skipped, the second sentence of the notice is left out.
    EXPECT_EQ(model->notice.get(), "Added 2 terms.");

    // These are, in turn, valid JSON of the wrong shape, an empty file, and a lone Latin-1 byte
    // that is not valid UTF-8. Each gets its own notice, and the store keeps its four terms.
    struct Case {
        std::string text;
        bool json;
        std::string notice;
    } failures[] = {
        {"{\"not\": \"a dictionary\"}", true, "That file is not a dictionary or snippet export."},
        {"", false, "That file has no entries in it."},
        {"caf\xe9\n", false, "That file is not plain text."},
    };
    for (const auto& c : failures) {
        run(scheduler, model->importDictionary(c.text, c.json));
        EXPECT_EQ(model->notice.get(), c.notice);
        EXPECT_EQ(service->terms.size(), 4u);
    }
    EXPECT_EQ(DictionaryPaneModel::importSummary(3, 0), "Added 3 terms.");
    // One skipped row reads "was" and several read "were", while zero takes the plural "terms".
    EXPECT_EQ(DictionaryPaneModel::importSummary(0, 5), "Added 0 terms. 5 were skipped.");
}

TEST_F(DictionaryPane, ALatin1FileIsRefusedWithANoticeBeforeAnythingIsRead) {
    load();
    auto document = PersonalizationExportDocument::fromBytes("term\ncaf\xe9\n");
    // The bytes are refused before there is any text to import, so the model is only told that the
    // file could not be read.
    ASSERT_FALSE(document);
    model->importUnreadable();
    EXPECT_EQ(model->notice.get(), std::string(DictionaryPaneModel::notUtf8Notice));
    EXPECT_TRUE(service->terms.empty());
}

TEST_F(DictionaryPane, ExportsHoldEveryEntryInStoredOrderWhateverTheSearch) {
    load();
    EXPECT_EQ(model->csvExport(), "term,replacement,pronunciation,starred,enabled,uses\n");
    // The search ignores spaces, line breaks and square brackets, so finding nothing else means an
    // empty array, however it is laid out.
    EXPECT_EQ(model->jsonExport().find_first_not_of(" \n[]"), std::string::npos);
    service->terms = {term("zeta"), term("a, \"b\"", "", true, 2)};
    load();
    model->searchText.set("zeta");
    // The search hides the second term and the star would put it first in the pane, yet the file
    // has both in stored order. Its comma and quotes make the field quoted, with each inner quote
    // doubled.
    EXPECT_EQ(
        model->csvExport(),
        "term,replacement,pronunciation,starred,enabled,uses\nzeta,,,false,true,0\n\"a, \"\"b\"\"\",,,true,true,2\n");
}

TEST(PersonalizationExportDocumentTest, BytesAreTheTextAndOnlyUtf8IsRead) {
    // No bytes at all are valid text; a file without entries is turned down later, by the import.
    EXPECT_EQ(PersonalizationExportDocument::fromBytes("")->text, "");
    // The byte FF never occurs in UTF-8.
    EXPECT_FALSE(PersonalizationExportDocument::fromBytes("\xff"));
    const std::string text = "Zoë, “quoted”\r\nemoji 🎉\n";
    // The trip to bytes and back must change nothing, not even the mixed line endings.
    EXPECT_EQ(PersonalizationExportDocument::fromBytes(PersonalizationExportDocument{text}.bytes())->text, text);
    EXPECT_EQ(PersonalizationFileFormats::fromRawValue("json"), PersonalizationFileFormat::json);
    // Raw values are matched exactly, so neither capitals nor a leading space are accepted.
    EXPECT_FALSE(PersonalizationFileFormats::fromRawValue("CSV"));
    EXPECT_FALSE(PersonalizationFileFormats::fromRawValue(" csv"));
    for (auto type : PersonalizationExportDocument::writableContentTypes) EXPECT_NE(type, "text/plain");
}

// The chooser offers the three readable kinds of file and nothing else.
TEST(PersonalizationExportDocumentTest, TheImportChooserOffersOnlyTheReadableKinds) {
    EXPECT_EQ(PersonalizationExportDocument::importNameFilter(), "Dictionary or snippet files (*.csv *.json *.txt)");
}

TEST(DictionaryPaneDebugTest, TheSeedSplitsAtTheFirstSlashAfterText) {
    // Slashes before any text are skipped, so "//teh/the" gives teh and the. After that the first
    // slash splits and later ones belong to the second half, as in "teh//the". If either half is
    // missing, the draft is empty.
    struct Case {
        std::string stored;
        MishearingDraft seed;
    } cases[] = {{"teh/the", {"teh", "the"}},   {"a/b/c", {"a", "b/c"}},       {"/the", {}}, {"teh", {}},
                 {"teh//the", {"teh", "/the"}}, {"//teh/the", {"teh", "the"}}, {"teh/", {}}};
    for (const auto& c : cases) EXPECT_EQ(DictionaryPaneDebug::parseSeed(c.stored), c.seed) << c.stored;
    EXPECT_FALSE(DictionaryPaneDebug::mishearingForm()) << "the switch is off";
}

// The seed is read from where the application keeps it only once the switch
// is on, and only once; loading the pane then opens the form with it.
TEST_F(DictionaryPane, TheDebugSeedIsReadOnceWhileTheSwitchIsOnAndOpensTheForm) {
    int reads = 0;
    // The reader counts its calls through a reference to a local variable, so it must be taken out
    // again before the test returns.
    DictionaryPaneDebug::setStoredMishearingFormReader([&reads]() -> std::optional<std::string> {
        ++reads;
        return "teh/the";
    });
    EXPECT_FALSE(DictionaryPaneDebug::mishearingForm());
    EXPECT_EQ(reads, 0) << "the switch is off";
    DictionaryPaneDebug::setEnabled(true);
    load();
    EXPECT_EQ(model->mishearingDraft.get(), (MishearingDraft{"teh", "the"}));
    // Loading has already read the seed, and asking again gives the remembered one, so the count
    // stays at 1.
    EXPECT_EQ(DictionaryPaneDebug::mishearingForm(), (MishearingDraft{"teh", "the"}));
    EXPECT_EQ(reads, 1);
    // Switch, reader and remembered seed all outlive the fixture. Left as they are, they would
    // open the form in later tests and call a reader whose counter is gone.
    DictionaryPaneDebug::setEnabled(false);
    DictionaryPaneDebug::setStoredMishearingFormReader(nullptr);
    DictionaryPaneDebug::setStoredMishearingForm(std::nullopt);
}

} // namespace
} // namespace quillotte::testing
