/*
 * Drives whole dictations through the session harness and looks at what reached its fakes. Holding
 * prepares capture in the format the host gives for the current engine, and releasing followed by
 * a wait lets the text be inserted and the caret be moved.
 */
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;

TEST(SessionCaptureFormat, AnEngineThatNamesNoFormatHandsNoneToCapture) {
    SessionHarness h;
    h.hold();
    ASSERT_FALSE(h.capture->preparedFormats.empty());
    EXPECT_EQ(h.capture->preparedFormats.front(), std::nullopt) << "the capture side keeps the device's own rate";
}

TEST(SessionCaptureFormat, AReplacedEngineGetsCaptureInItsOwnFormat) {
    SessionHarness h;
    h.hold();
    h.release();
    // Lets the first dictation end before the engine is replaced.
    h.wait(seconds(2));
    auto next = std::make_shared<FakeSpeechEngine>(h.scheduler.main(), h.scheduler.continuousClock());
    // Only the new engine is given a format, so the last one prepared shows which engine was
    // asked.
    h.host->formatOf = [next](const std::shared_ptr<SpeechEngine>& engine) {
        return engine == next ? std::optional<AudioFormat>(AudioFormat{48000, 1}) : std::nullopt;
    };
    h.coordinator->setSpeechEngine(next);
    h.hold();
    EXPECT_EQ(h.capture->preparedFormats.back(), (AudioFormat{48000, 1}));
}

TEST(SessionSnippets, TheCursorMarkerPutsTheCaretInsideTheInsertedText) {
    struct Row {
        const char* name;
        std::string expansion;
        std::vector<std::int64_t> moves;
    };
    // clang-format off
    const Row rows[] = {
        {"inTheMiddle",    "Best regards,{cursor} Ann", {4}},
        {"wideCharacters", "Grüße {cursor}😀 日本",     {4}},
        {"atTheEnd",       "Thanks{cursor}",            {}},
        {"noMarker",       "Thanks",                    {}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SessionHarness h;
        // Clean-up passes the words through unchanged, so they still match the snippet's trigger.
        h.cleanup->clean = [](const std::string& t) { return t; };
        h.personalization->stored.snippets = {SnippetDefinition{Uuid::random(), "my sign off", row.expansion, true}};
        h.speech->result.text = "my sign off";
        h.hold();
        h.release();
        h.wait(seconds(2));
        ASSERT_EQ(h.paste->texts.size(), 1u) << "nothing was inserted";
        EXPECT_EQ(h.desktop->caretMoves, row.moves);
    }
}

} // namespace
} // namespace quillotte
