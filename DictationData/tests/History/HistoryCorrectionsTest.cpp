/*
 * Checks the two ways a stored dictation gets corrected: applyFinalText, which is given the
 * dictation's identifier, and recordCorrection, which is given a heard and a meant word and
 * searches recent dictations itself. Each test records drafts through the fixture, runs the
 * store's operations one at a time, and rereads rows with stored(). Both operations yield an
 * optional event, and std::nullopt means that nothing was changed.
 */
#include "DictationData/tests/support/HistoryFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using testing::at;
using testing::draftOf;
using testing::storeErrorOf;
using testing::valueOf;

class FinalText : public testing::HistoryTest {};

TEST_F(FinalText, AFixIsStoredCountedAndReportedOnce) {
    DictationDraft draft = draftOf("send it to jon");
    draft.targetBundleIdentifier = "org.mozilla.firefox";
    const Uuid id = record(draft);
    // Clearing the log lets ElementsAre below demand exactly one line; whatever record() logged
    // would otherwise count too.
    log->clear();
    const Date fixedAt = at("2024-03-09T12:05:00Z");
    auto event = valueOf(run(store->applyFinalText(id, "send it to John", fixedAt)));
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(*event, (CorrectionEvent{id, fixedAt, "send it to jon", "send it to John", "org.mozilla.firefox", "Mac"}));
    // The line gives only the change in length: 14 characters become 15, so delta=1.
    EXPECT_THAT(historyLog(), ElementsAre("fix applied delta=1 chars"));
    const DictationRecord r = stored(id);
    EXPECT_EQ(r.finalText, "send it to John");
    EXPECT_EQ(r.finalTextUpdatedAt, fixedAt);
    EXPECT_EQ(r.wordsCorrectedCount, 1);

    // The same text an hour later yields no event and leaves the time of the first fix in place.
    EXPECT_EQ(valueOf(run(store->applyFinalText(id, "send it to John", at("2024-03-09T13:00:00Z")))), std::nullopt);
    EXPECT_EQ(stored(id).finalTextUpdatedAt, fixedAt);
}

TEST_F(FinalText, TheInsertedTextItselfIsNoChange) {
    const Uuid id = record(draftOf("send it to jon"));
    // With no correction stored yet, the comparison is against the inserted text.
    EXPECT_EQ(valueOf(run(store->applyFinalText(id, "send it to jon", at("2024-03-09T12:05:00Z")))), std::nullopt);
    EXPECT_FALSE(stored(id).wasCorrected());
}

// The user deleted everything that was inserted: the dictation now says
// nothing, and saying so again changes nothing.
TEST_F(FinalText, AnEmptyTextIsARecordedDeletionAndRepeatingItIsANoOp) {
    const Uuid id = record(draftOf("the meeting moved to thursday"));
    const Date deletedAt = at("2024-03-09T12:05:00Z");
    auto event = valueOf(run(store->applyFinalText(id, "", deletedAt)));
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->finalText, "");
    DictationRecord r = stored(id);
    EXPECT_TRUE(r.wasCorrected());
    EXPECT_EQ(r.currentText(), "");
    // Each of the five deleted words counts as corrected.
    EXPECT_EQ(r.wordsCorrectedCount, 5);

    EXPECT_EQ(valueOf(run(store->applyFinalText(id, "", at("2024-03-09T13:00:00Z")))), std::nullopt);
    EXPECT_EQ(stored(id).finalTextUpdatedAt, deletedAt);
    // The search goes by the current text, so the deleted word no longer finds the dictation.
    EXPECT_TRUE(valueOf(run(store->filteredRecords("thursday", 10))).empty());
    // Putting the text back is a change again.
    EXPECT_TRUE(valueOf(run(store->applyFinalText(id, "the meeting moved to thursday", deletedAt))).has_value());
}

TEST_F(FinalText, AMissingDictationIsNotFound) {
    auto outcome = run(store->applyFinalText(Uuid::random(), "text", at("2024-03-09T12:05:00Z")));
    auto error = storeErrorOf(outcome);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), "That dictation is no longer in the history.");
}

// For heard "jon" and meant "john", "Ask Jon about it" becomes "Ask John about it": the match
// ignores case and accents, and a capital in the replaced word is carried over to the meant one.
// Heard "the" leaves "there" alone, because only whole words match.
struct GestureRow {
    const char* name;
    const char* newest;
    const char* heard;
    const char* meant;
    const char* corrected; // nullptr: nothing matched
};

// clang-format off
const GestureRow kGestureRows[] = {
    {"capitalisedWordKeepsItsCapital", "Ask Jon about it",  "jon",     "John", "Ask John about it"},
    {"meantTextIsCapitalisedToo",      "Ask Jon about it",  "jon",     "john", "Ask John about it"},
    {"lowerWordTakesMeantAsItIs",      "ask jon about it",  "JON",     "John", "ask John about it"},
    {"wholeWordsOnly",                 "there is the plan", "the",     "a",    "there is a plan"},
    {"accentsAndCaseAside",            "we met in zurich",  "Zürich",  "Zug",  "we met in Zug"},
    {"punctuationStays",               "Call Jon, then go.", "jon",    "John", "Call John, then go."},
    {"twoHeardWordsNeverMatchOne",     "ask jon smith",     "jon smith", "John", nullptr},
    {"punctuationOnlyHeard",           "ask jon",           "?!",      "John", nullptr},
    {"emptyHeard",                     "ask jon",           "",        "John", nullptr},
};
// clang-format on

class Gesture : public testing::HistoryTest {};

TEST_F(Gesture, ReplacesTheHeardWordInTheNewestDictationThatHasIt) {
    Date when = at("2024-03-09T08:00:00Z");
    for (const GestureRow& row : kGestureRows) {
        SCOPED_TRACE(row.name);
        when = when.advanced(60);
        // The older dictation also holds "jon" and is dated 30 seconds before the newest, yet
        // after the previous row's, since `when` moves on by 60. All rows share one store, so the
        // times have to rise for `newest` to be the newest.
        record(draftOf("an older dictation that mentions jon", when.advanced(-30)));
        const Uuid newest = record(draftOf(row.newest, when));
        auto event = valueOf(run(store->recordCorrection(row.heard, row.meant)));
        if (!row.corrected) {
            EXPECT_EQ(event, std::nullopt);
            continue;
        }
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->dictationIdentifier, newest);
        EXPECT_EQ(stored(newest).finalText, row.corrected);
    }
}

TEST_F(Gesture, OnlyTheTwentyNewestDictationsAreLookedAt) {
    const Uuid old = record(draftOf("a note for zachary", at("2024-03-01T08:00:00Z")));
    // These twenty fill the whole window, which leaves the older note as the twenty-first.
    for (int i = 0; i < 20; ++i) record(draftOf("nothing to see here", at("2024-03-02T08:00:00Z").advanced(i)));
    EXPECT_EQ(valueOf(run(store->recordCorrection("zachary", "Zakari"))), std::nullopt);
    EXPECT_FALSE(stored(old).wasCorrected());
}

} // namespace
} // namespace quillotte
