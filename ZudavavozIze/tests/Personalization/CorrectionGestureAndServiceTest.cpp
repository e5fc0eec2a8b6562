/*
 * Drives the voice correction gesture and the service that the panes use, both through one
 * coordinator. A test builds it with make(), awaits an operation with run(), then reads back the
 * store, the log and the configurations the engine received. The count of those configurations
 * tells a change that took effect from one that was refused.
 */
#include "ZudavavozIze/tests/Personalization/PersonalizationHarness.h"

#include "ZudavavozIze/Personalization/PersonalizationServiceAdapter.h"

namespace quillotte::testing {
namespace {

// A fixed base time: later moments come from advanced(), so windows are measured in exact seconds.
const Date at = Date::fromUnixSeconds(1'704'067'200);

class CorrectionGesture : public PersonalizationHarness {
protected:
    // Sorted, so expectations do not depend on the order in which the store lists its rules.
    std::vector<std::pair<std::string, std::string>> pairs() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& rule : stored(personalization->learnedRules(std::nullopt))) out.emplace_back(rule.before, rule.after);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(CorrectionGesture, ASecondCorrectionWithinAMinuteReplacesThePairAndLaterOnesAreKept) {
    make();
    run(coordinator->learnVoiceCorrection("kwilot", "Quillotte", at));
    // 30 seconds on, and a match despite case and the trailing space, so this result takes over
    // the recorded one.
    run(coordinator->learnVoiceCorrection("KWILOT ", "Quillette", at.advanced(30)));
    EXPECT_EQ(pairs(), (std::vector<std::pair<std::string, std::string>>{{"kwilot", "Quillette"}}));
    EXPECT_EQ(logged("correction gesture replaced the pair it had just recorded"), 1u);
    // 61 seconds after the last gesture, just past the minute, so the pair is added and not
    // replaced: kwilot now has two results.
    run(coordinator->learnVoiceCorrection("kwilot", "Quilotte", at.advanced(91)));
    EXPECT_EQ(pairs().size(), 2u);
    EXPECT_EQ(engine->configurations.size(), 3u);
}

TEST_F(CorrectionGesture, APairPointingBackAtALearnedWordIsRefusedAndATakeBackMatchesLoosely) {
    make();
    run(coordinator->learnVoiceCorrection("kwilot", "Quillotte", at));
    // KWILOT, trimmed and lower-cased, is a word the first rule already corrects, so this result
    // would be changed again. The gap of 120 seconds keeps the replacement window out of play.
    run(coordinator->learnVoiceCorrection("quillet", " KWILOT", at.advanced(120)));
    EXPECT_EQ(logged("correction gesture pair refused: it points back at one already learned"), 1u);
    EXPECT_EQ(pairs().size(), 1u);

    // The heard word matches but the result does not, so nothing is removed.
    run(coordinator->takeBackVoiceCorrection("kwilot", "something else"));
    EXPECT_EQ(pairs().size(), 1u);
    run(coordinator->takeBackVoiceCorrection(" Kwilot", "quillotte "));
    EXPECT_TRUE(pairs().empty());
    EXPECT_FALSE(coordinator->lastVoiceCorrection.get());
}

// Edit by voice works on any selected text: a dictation that merely holds
// the same word is left alone unless the selection lay in it.
TEST_F(CorrectionGesture, HistoryIsWrittenOnlyForTheDictationTheSelectionLayIn) {
    const auto older = dictation("send it to kwilot today");
    const auto newer = dictation("kwilot is the name");
    stored(history->recordDictation(older));
    stored(history->recordDictation(newer));
    make();
    // No identifier is passed, so neither record is touched although both hold the word.
    run(coordinator->learnVoiceCorrection("kwilot", "Quillotte", at));
    EXPECT_EQ(stored(history->dictationRecord(newer.identifier))->finalText, "");
    EXPECT_EQ(stored(history->dictationRecord(older.identifier))->finalText, "");

    run(coordinator->learnVoiceCorrection("kwilot", "Quillotte", at.advanced(5), older.identifier));
    EXPECT_EQ(stored(history->dictationRecord(older.identifier))->finalText, "send it to Quillotte today");
    EXPECT_EQ(stored(history->dictationRecord(newer.identifier))->finalText, "");
}

TEST_F(CorrectionGesture, NothingIsLearnedWhileLearningFromEditsIsOff) {
    settings.learnFromMyEdits = false;
    make();
    run(coordinator->learnVoiceCorrection("kwilot", "Quillotte", at));
    run(coordinator->learnVoiceCorrection("   ", "Quillotte", at));
    EXPECT_TRUE(pairs().empty());
    // make() alone sends no configuration, so an empty list shows that neither gesture reached the
    // engine.
    EXPECT_TRUE(engine->configurations.empty());
}

class Service : public PersonalizationHarness {
protected:
    std::shared_ptr<PersonalizationService> service() {
        // Keeps a coordinator the test has made itself. Start-up work is drained here, so that it
        // can't upset the configuration counts taken later.
        if (!coordinator) make();
        coordinator->start();
        scheduler.runUntilIdle();
        return coordinator->service();
    }
};

TEST_F(Service, SavingAnEntryTurnsFuzzyMatchingOnKeepsItsUsageAndReconfiguresTheEngine) {
    const Uuid id = addTerm("Zudavavoz", true, false);
    stored(personalization->recordDictionaryTermUse({id}));
    auto s = service();
    const std::size_t before = engine->configurations.size();
    auto entries = run(s->loadDictionaryEntries());
    ASSERT_EQ(entries.size(), 1u);
    DictionaryEntry entry = entries[0];
    entry.isStarred = true;
    // The 7 is ignored: the store keeps the count of 1 recorded above, so an outdated copy can't
    // overwrite it.
    entry.usageCount = 7;
    EXPECT_EQ(run(s->saveDictionaryEntry(entry)), PersonalizationSaveResult::saved(id));
    const auto records = stored(personalization->dictionaryTerms());
    EXPECT_TRUE(records[0].allowsFuzzyMatch) << "on even though it was off";
    EXPECT_TRUE(records[0].isStarred);
    EXPECT_EQ(records[0].usageCount, 1);
    EXPECT_EQ(engine->configurations.size(), before + 1);

    // An identifier the store does not know makes the save an insert under that identifier.
    DictionaryEntry fresh{Uuid::random(), "Quillotte", "", "", false, true, false, 0};
    EXPECT_EQ(run(s->saveDictionaryEntry(fresh)), PersonalizationSaveResult::saved(fresh.id));
    EXPECT_TRUE(stored(personalization->dictionaryTerms())[1].allowsFuzzyMatch);
}

TEST_F(Service, ARefusalComesBackAsTheStoresSentenceWithoutReconfiguring) {
    auto s = service();
    ASSERT_TRUE(run(s->saveSnippet({Uuid::random(), "sig", "Best, Ada", true, 0})).getIf<PersonalizationSaveResult::Saved>());
    // Counted after the snippet took the word sig, so only the refused save could add to it.
    const std::size_t before = engine->configurations.size();
    auto refused = run(s->saveDictionaryEntry({Uuid::random(), "sig", "", "", false, true, false, 0}));
    ASSERT_TRUE(refused.getIf<PersonalizationSaveResult::Rejected>());
    EXPECT_NE(refused.getIf<PersonalizationSaveResult::Rejected>()->reason.find("already used by the other list"),
              std::string::npos);
    EXPECT_EQ(engine->configurations.size(), before);
}

TEST_F(Service, CorrectionsListTheirStatesEarliestExamplesAndWhichAwaitApproval) {
    auto s = service();
    // Both pairs get three sightings and differ in the flag after the identifier. With it set the
    // pair stays suggested and waits for approval; without it three are enough to become active.
    for (int i = 0; i < 3; ++i)
        stored(personalization->recordRuleEvidence({"one", "on", CorrectionKind::recognitionFix, "the way", "home"},
                                                   Uuid::random(), true, "Mac", at.advanced(i)));
    for (int i = 0; i < 3; ++i)
        stored(personalization->recordRuleEvidence({"chewsday", "tuesday", CorrectionKind::recognitionFix, "", ""},
                                                   Uuid::random(), false, "Mac", at.advanced(i)));
    auto corrections = run(s->loadLearnedCorrections());
    ASSERT_EQ(corrections.size(), 2u);
    for (const auto& c : corrections) {
        SCOPED_TRACE(c.before);
        // Three sightings are on record, but two are given as examples.
        EXPECT_EQ(c.examples.size(), 2u);
        if (c.before == "one") {
            EXPECT_EQ(c.state, LearnedRuleState::suggested);
            EXPECT_TRUE(c.awaitsApproval);
            EXPECT_EQ(c.examples[0].sentence(LearnedCorrection::Example::Span::after), "the way on home");
        } else {
            EXPECT_EQ(c.state, LearnedRuleState::active);
            EXPECT_FALSE(c.awaitsApproval);
        }
    }
}

TEST_F(Service, WithTheCoordinatorGoneEveryOperationAnswersItsFallback) {
    auto s = service();
    // s still holds the service, which outlives the coordinator and has to answer without it.
    dropCoordinator();
    EXPECT_TRUE(run(s->loadDictionaryEntries()).empty());
    EXPECT_EQ(run(s->saveSnippet({Uuid::random(), "sig", "x", true, 0})),
              PersonalizationSaveResult::rejected("The store is not open."));
    EXPECT_EQ(run(s->addCorrection("a", "b")), PersonalizationSaveResult::rejected("The store is not open."));
    EXPECT_EQ(run(s->capability()), PersonalizationCapability::empty());
    EXPECT_EQ(run(s->preferences()), PersonalizationPreferences::neutral());
    EXPECT_EQ(run(s->phonemeSymbols()), PhonemeSymbolSet::none());
    run(s->deleteDictionaryEntry(Uuid::random()));
}

TEST_F(Service, WithoutAStoreTheSwitchesStillComeFromTheCoordinator) {
    make(nullptr, false);
    auto s = service();
    EXPECT_EQ(run(s->saveDictionaryEntry({Uuid::random(), "x", "", "", false, true, false, 0})),
              PersonalizationSaveResult::rejected("The store is not open."));
    // The switches are kept outside the store, so they are saved even while an entry is rejected.
    run(s->setPreferences({true, true, false, false}));
    EXPECT_EQ(run(s->preferences()), (PersonalizationPreferences{true, true, false, false}));
    EXPECT_TRUE(run(s->capability()).canWatchEdits);
}

} // namespace
} // namespace quillotte::testing
