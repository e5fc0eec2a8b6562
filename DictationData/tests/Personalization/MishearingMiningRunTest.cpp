/*
 * Checks a mining run that compares what dictations heard with the text they ended with, and turns
 * recurring mishearings of saved terms into suggested rules. The history store shares its
 * container with the personalization store, so a run reads dictations from one and adds rules
 * through the other. A term has to be saved and dictations recorded before a run can find a pair.
 */
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/MishearingMiningRun.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "DictationData/tests/support/PersonalizationFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using testing::at;
using testing::draftOf;
using testing::valueOf;
using Outcome = MishearingMiningRun::Outcome;

// A word check gets a set of words and returns those that are real words. This one recognises none
// and the next one recognises them all, the two extremes a run can meet.
Task<std::unordered_set<std::string>> noKnownWords(std::unordered_set<std::string>) { co_return {}; }
Task<std::unordered_set<std::string>> everyWordKnown(std::unordered_set<std::string> words) { co_return words; }

class MiningRun : public testing::PersonalizationTest {
protected:
    // Fixing the time zone to UTC keeps the history independent of the machine's own zone.
    std::shared_ptr<HistoryStore> history =
        std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock(),
                                       [] { return TimeZone::utc(); });

    // `raw` is what was heard and `inserted` the text that was put in; a mishearing shows as the
    // difference between them. `minute` spaces the dictations from a fixed start.
    Uuid dictate(std::string raw, std::string inserted, double minute) {
        DictationDraft draft = draftOf(std::move(inserted), at("2024-03-09T08:00:00Z").advanced(minute * 60));
        draft.rawTranscript = std::move(raw);
        return valueOf(run(history->recordDictation(draft)));
    }
    // Outcome's numbers follow the order of the log line: candidates, suggested, added, stored,
    // refused.
    Outcome mine(bool dryRun = false, MishearingMiningRun::KnownWordCheck known = &noKnownWords) {
        return valueOf(run(
            MishearingMiningRun::run(store, history, "Mac", 200, 5, dryRun, std::move(known), scheduler.wallClock())));
    }
};

TEST_F(MiningRun, RecurringMishearingsOfATermBecomeSuggestions) {
    EXPECT_EQ(mine(), (Outcome{0, 0, 0, 0, 0})); // no terms: the history is not read
    valueOf(saveTerm("Tolvane"));
    EXPECT_EQ(mine(), (Outcome{0, 0, 0, 0, 0})); // no history
    // The two empty runs must leave no summary in the log. Searching with rfind from position 0
    // tests only the start of the line.
    for (const std::string& line : personalizationLog()) EXPECT_EQ(line.rfind("mishearings mined", 0), std::string::npos);
    dictate("send it to toll vane today", "Send it to Tolvane today.", 1);
    dictate("ask toll vane", "Ask Tolvane.", 2);
    dictate("toll vane again", "Tolvane again.", 3);

    // A dry run counts the suggestion but leaves added at 0 and stores no rule.
    EXPECT_EQ(mine(true), (Outcome{1, 1, 0, 0, 0}));
    EXPECT_TRUE(valueOf(run(store->learnedRules(std::nullopt))).empty());
    EXPECT_EQ(personalizationLog().back(),
              "mishearings mined dryRun=true dictations=3 candidates=1 suggested=1 added=0 stored=0 refused=0");

    // The same history without the dry run adds the pair: added goes from 0 to 1.
    EXPECT_EQ(mine(), (Outcome{1, 1, 1, 0, 0}));
    auto rules = valueOf(run(store->learnedRules(std::nullopt)));
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].before, "toll vane");
    EXPECT_EQ(rules[0].after, "Tolvane");
    EXPECT_TRUE(rules[0].isMinedFromHistory);

    // Found again, the pair is known and not proposed twice.
    EXPECT_EQ(mine(), (Outcome{1, 0, 0, 1, 0}));
}

TEST_F(MiningRun, ADictationWhoseFinalTextIsEmptyIsMinedAgainstItsInsertedText) {
    valueOf(saveTerm("Marcovaldi"));
    const std::vector<Uuid> dictations{dictate("send it to marco valdi today", "Send it to Marcovaldi today.", 1),
                                       dictate("ask marco valdi", "Ask Marcovaldi.", 2)};
    // "marco" and "valdi" pass as real words here: the pair is proposed only
    // because the term itself stands in the texts the dictations ended with.
    const Outcome before = mine(true, &everyWordKnown);
    ASSERT_EQ(before, (Outcome{1, 1, 0, 0, 0}));
    // The user deleted what was inserted: the final texts are empty.
    for (const Uuid& deleted : dictations) {
        valueOf(run(history->applyFinalText(deleted, "", at("2024-03-09T09:00:00Z"))));
        // Confirms that the final text is present and empty, so the next run really meets that
        // case.
        ASSERT_EQ(valueOf(run(history->dictationRecord(deleted)))->finalText, "");
    }
    // An equal outcome means that the inserted text still supplied the term; taking the empty text
    // as the ending would have lost the pair.
    EXPECT_EQ(mine(true, &everyWordKnown), before);
}

} // namespace
} // namespace quillotte
