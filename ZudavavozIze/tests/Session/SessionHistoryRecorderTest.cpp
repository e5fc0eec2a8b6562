/*
 * Checks how a finished session becomes a history row and how that row is found again. The
 * recorder first makes a draft from the session, the retention setting and a moment, then writes
 * it through the history writer on the pool, so the tests drain the scheduler before they look.
 * Afterwards rowOf compares a remembered dictation with the last one written.
 */
#include "ZudavavozIze/Session/SessionHistoryRecorder.h"

#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// The raw transcript differs from the cleaned text, so a mix-up of the two would show. No clean-up
// engine is named, which makes the draft take the one in the moment.
ActiveSession spokenSession() {
    ActiveSession session;
    session.bundleIdentifier = "org.example.Editor";
    session.rawTranscript = "meet jon at noon";
    session.cleanedText = "Meet Jon at noon.";
    session.insertedText = "Meet Jon at noon.";
    return session;
}

const SessionHistoryRecorder::Moment moment{Date::fromUnixSeconds(1'800'000'000), seconds(3), "whisper", "rules"};

TEST(SessionHistoryRecorder, TheRetentionDecidesWhetherARowIsMadeAndWhetherItKeepsTheTexts) {
    ManualScheduler scheduler;
    SessionHistoryRecorder recorder(std::make_shared<FakeHistoryWriter>(), scheduler.pool());
    const struct {
        const char* name;
        RetentionPreset retention;
        bool row;
        bool texts;
    } rows[] = {
        {"off", RetentionPreset::off, false, false},
        {"statsOnly", RetentionPreset::statsOnly, true, false},
        {"thirtyDays", RetentionPreset::thirtyDays, true, true},
        {"forever", RetentionPreset::forever, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<DictationDraft> draft = recorder.draft(spokenSession(), row.retention, moment);
        ASSERT_EQ(draft.has_value(), row.row);
        // With retention off there is no draft to read; the assertion above has already checked
        // that.
        if (!draft) continue;
        EXPECT_EQ(draft->targetBundleIdentifier, "org.example.Editor");
        EXPECT_EQ(draft->holdDuration, seconds(3));
        EXPECT_EQ(draft->speechEngineIdentifier, "whisper");
        EXPECT_EQ(draft->cleanupEngineIdentifier, "rules") << "the session named no engine of its own";
        // statsOnly keeps the identifiers and the hold duration, but both texts come out empty.
        EXPECT_EQ(draft->rawTranscript, row.texts ? "meet jon at noon" : "");
        EXPECT_EQ(draft->insertedText, row.texts ? "Meet Jon at noon." : "");
    }
    // A null writer outweighs even the longest retention.
    EXPECT_FALSE(
        SessionHistoryRecorder(nullptr, scheduler.pool()).draft(spokenSession(), RetentionPreset::forever, moment))
        << "no store, no row";
}

TEST(SessionHistoryRecorder, TheLastDictationsRowIsKnownOnlyWhileItsTextIsTheOneRemembered) {
    ManualScheduler scheduler;
    auto history = std::make_shared<FakeHistoryWriter>();
    SessionHistoryRecorder recorder(history, scheduler.pool());
    DictationDraft draft = *recorder.draft(spokenSession(), RetentionPreset::forever, moment);
    // Read before the draft is moved into write, since the moved-from draft can no longer be
    // relied on.
    const Uuid row = draft.identifier;
    recorder.write(std::move(draft), true, "Meet Jon at noon.");
    scheduler.runUntilIdle();
    ASSERT_EQ(history->drafts.size(), 1u);
    EXPECT_EQ(history->rebuilds, 1);

    LastDictationRecord record;
    record.text = "Meet Jon at noon.";
    EXPECT_EQ(recorder.rowOf(record), row);
    record.isTombstone = true;
    EXPECT_EQ(recorder.rowOf(record), std::nullopt) << "deleted again by a spoken command";
    // Cleared again so that the next lookup fails because of the text alone.
    record.isTombstone = false;
    record.text = "Something else.";
    EXPECT_EQ(recorder.rowOf(record), std::nullopt);
    EXPECT_EQ(recorder.rowOf(std::nullopt), std::nullopt);

    // A row kept without its texts stands for no dictation.
    recorder.write(*recorder.draft(spokenSession(), RetentionPreset::statsOnly, moment), false, "Meet Jon at noon.");
    // This same text found the first row earlier. Now it finds none, so writing a row without
    // texts also forgets the older row and does not leave it to be matched by mistake.
    scheduler.runUntilIdle();
    record.text = "Meet Jon at noon.";
    EXPECT_EQ(recorder.rowOf(record), std::nullopt);
}

} // namespace
} // namespace quillotte
