/*
 * Drives the capture stage of a session through SessionHarness and checks what the coordinator
 * shows and remembers: preview text, the pill's list flag, model-loading flags, the writing kind,
 * and the effect of a target that blocks insertion. The table-driven tests build a fresh harness
 * per row, so no state leaks from one row into the next. Settings and fakes are set before hold(),
 * which starts the session that reads them. Scripted speech is followed by a run of the scheduler,
 * so the coordinator has handled it before the test looks.
 */
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A guess is shown after the words already settled; a settled stretch joins
// them; nothing the engine said is lost or doubled along the way.
TEST(SessionCapturePreview, GuessesFollowTheSettledWords) {
    // The steps of one row run in one session, so `shown` is the whole preview expected after the
    // step, not just what the step added.
    struct Step {
        const char* text;
        bool isVolatile;
        const char* shown;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    // In the first row the guess "and bring" is put after the settled "so the meeting is at noon";
    // the settled "and bring the slides" then takes the place of that guess. Appending it instead
    // would show "and bring and bring the slides".
    const Row rows[] = {
        {"guess, settled, guess",
         {{"so the", true, "so the"},
          {"so the meeting is at noon", false, "so the meeting is at noon"},
          {"and bring", true, "so the meeting is at noon and bring"},
          {"and bring the slides", false, "so the meeting is at noon and bring the slides"}}},
        {"an empty settled stretch shows the settled words again",
         {{"see you", false, "see you"}, {"at", true, "see you at"}, {"", false, "see you"}}},
        {"a recogniser's own leading space is not doubled",
         {{" call me", false, "call me"}, {" later", true, "call me later"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        h.hold();
        ASSERT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
        for (const Step& step : row.steps) {
            h.speech->say(step.text, step.isVolatile);
            h.scheduler.runUntilIdle();
            EXPECT_EQ(h.coordinator->previewText(), step.shown) << step.text;
            // Every update is shown as still changing while the key is held.
            EXPECT_TRUE(h.coordinator->previewIsVolatile());
        }
    }
}

// The flag opens on text that is still volatile, so the pill can react while the user speaks. The
// settled text repeats the whole phrase and closes the list within the same update, because it
// ends with "end list".
TEST(SessionCapturePreview, ASpokenListOpensAndClosesThePillsListFlag) {
    SessionHarness h;
    h.hold();
    h.speech->say("groceries bullet point milk", true);
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(h.coordinator->listIsOpen());
    h.speech->say("groceries bullet point milk end list", false);
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(h.coordinator->listIsOpen());
}

// A cold model keeps the user speaking while it loads; the flag goes down
// when loading ends, whether it worked or not.
TEST(SessionCaptureModel, AColdModelIsAnnouncedAndFlaggedUntilItIsReady) {
    // Compared with the pill's announcements as a whole string, so it has to match the
    // coordinator's wording character for character.
    const std::string preparing = "Preparing the speech model. Keep speaking, your words are being recorded.";
    struct Row {
        const char* name;
        SpeechModelPreparationKind kind;
        std::optional<SpeechEngineError> prepareError;
        // The exact sequence of values the pill received: a warm model gives a single false, a
        // cold one true and then false, also when loading fails.
        std::vector<bool> flags;
        bool announced;
        bool listening;
    };
    const Row rows[] = {
        {"warm", SpeechModelPreparationKind::warm, std::nullopt, {false}, false, true},
        {"cold", SpeechModelPreparationKind::cold, std::nullopt, {true, false}, true, true},
        {"cold and failing",
         SpeechModelPreparationKind::cold,
         SpeechEngineError::modelUnavailable(),
         {true, false},
         true,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        h.speech->planKind = row.kind;
        h.speech->prepareError = row.prepareError;
        h.hold();
        EXPECT_EQ(h.pill->preparing, row.flags);
        // Searched for, not compared with the full list, so that other announcements of the
        // session do not disturb the check.
        const bool announced = std::find(h.pill->announcements.begin(), h.pill->announcements.end(), preparing) !=
                               h.pill->announcements.end();
        EXPECT_EQ(announced, row.announced);
        if (row.listening) {
            EXPECT_TRUE(h.state().is<SessionState::Listening>()) << caseName(h.state());
            EXPECT_THAT(h.speech->previewSettings, ElementsAre(true));
        } else {
            ASSERT_TRUE(h.state().is<SessionState::Error>()) << caseName(h.state());
            EXPECT_EQ(h.state().getIf<SessionState::Error>()->error, SessionError::speechEngineUnavailable());
            EXPECT_THAT(h.speech->previewSettings, IsEmpty());
        }
    }
}

// The stored kind and the default tone differ in both rows, so the result shows which of the two
// the session took.
TEST(SessionCaptureWritingKind, TheApplicationsKindUnlessTheToneIsNotAppAware) {
    struct Row {
        const char* name;
        bool appAware;
        AppCategory stored;
        AppCategory defaultTone;
        AppCategory expected;
    };
    const Row rows[] = {
        {"app aware: the store's kind", true, AppCategory::email, AppCategory::workChat, AppCategory::email},
        {"not app aware: the default tone", false, AppCategory::email, AppCategory::workChat, AppCategory::workChat},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        h.settings.appAwareTone = row.appAware;
        h.settings.defaultToneProfile = row.defaultTone;
        h.personalization->category = row.stored;
        h.hold();
        ASSERT_TRUE(h.coordinator->active());
        EXPECT_EQ(h.coordinator->active()->appCategory, row.expected);
        EXPECT_EQ(h.coordinator->active()->speechModelBuild, "fake-build-1");
    }
}

// A target whose style blocks insertion gets the text on the clipboard, even
// where the stored table types into it.
TEST(SessionCaptureTarget, ATargetThatBlocksInsertionIsCopiedOnlyWhateverTheTableSays) {
    // The stored table says "paste" for the harness's target while the personal data blocks it,
    // which puts the two rules in direct conflict; the block has to win.
    SessionHarness h;
    h.settings.insertionOverrides = "org.example.Editor=paste";
    h.personalization->blocks = true;
    h.hold();
    ASSERT_TRUE(h.coordinator->active());
    // The block is already part of the active session while the key is held, before there is any
    // text to deliver.
    EXPECT_TRUE(h.coordinator->active()->personalization.blocksInsertion);
    h.release();
    EXPECT_THAT(h.paste->texts, IsEmpty());
    ASSERT_FALSE(h.copy->texts.empty());
    EXPECT_TRUE(h.state().is<SessionState::BlockedInsertion>()) << caseName(h.state());
}

} // namespace
} // namespace quillotte
