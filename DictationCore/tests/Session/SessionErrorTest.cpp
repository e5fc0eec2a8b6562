/*
 * Fixes how the session's error and hotkey values are named, compared and turned into log codes.
 * Equality looks at the case first and then at its payload, through nested errors too, with text
 * compared by canonical equivalence. Converting to AnyError gives a string made of domain and
 * number while keeping the typed value within reach.
 */
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "DictationCore/Session/HotkeyEvent.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Support/AnyError.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(CleanupFailure, LogNames) {
    EXPECT_EQ(CleanupFailure::other("").logName(), "other");
    EXPECT_EQ(CleanupFailure::other("quillotte.X.3").logName(), "quillotte.X.3");
    // A rejection is logged under its own reason, so the wrapping case name does not appear.
    EXPECT_EQ(CleanupFailure::postCheckRejected(PostCheckRejection::droppedContent).logName(), "droppedContent");
    EXPECT_EQ(CleanupFailure::contextWindowExceeded().logName(), "contextWindowExceeded");
    EXPECT_EQ(CleanupFailure::timedOut().logName(), "timedOut");
}

TEST(PostCheckRejection, RawValuesInOrder) {
    // The count and the last case are both fixed, so adding a case means updating this test.
    EXPECT_EQ(allCases<PostCheckRejection>().size(), 5u);
    EXPECT_EQ(allCases<PostCheckRejection>().back(), PostCheckRejection::repeatedAlreadyWritten);
    EXPECT_EQ(fromRawValue<PostCheckRejection>("answeredInsteadOfCleaned"),
              PostCheckRejection::answeredInsteadOfCleaned);
    // An unknown string gives no value instead of some default case.
    EXPECT_EQ(fromRawValue<PostCheckRejection>("Refusal"), std::nullopt);
}

TEST(SessionError, ComparesCaseAndPayload) {
    EXPECT_EQ(SessionError::speechEngineFailed("noSpeech"), SessionError::speechEngineFailed("noSpeech"));
    EXPECT_NE(SessionError::speechEngineFailed("noSpeech"), SessionError::speechEngineFailed("capture"));
    // The only difference, "a" against "b", sits three levels down, so each layer has to pass the
    // comparison on.
    EXPECT_NE(SessionError::insertionFailed(InsertionError::blocked(BlockedInsertionReason::appOnDenyList("a"))),
              SessionError::insertionFailed(InsertionError::blocked(BlockedInsertionReason::appOnDenyList("b"))));
    EXPECT_NE(SessionError::cancelled(), SessionError::microphoneUnavailable());
    EXPECT_EQ(caseName(SessionError::inputMonitoringPermissionDenied()), "inputMonitoringPermissionDenied");
}

TEST(SessionError, TextPayloadsCompareByCanonicalEquivalence) {
    EXPECT_EQ(SessionError::speechEngineFailed("caf\u00e9"), SessionError::speechEngineFailed("cafe\u0301"));
    EXPECT_EQ(BlockedInsertionReason::secureInputActive("Jos\u00e9"), BlockedInsertionReason::secureInputActive("Jose\u0301"));
    EXPECT_NE(BlockedInsertionReason::secureInputActive(std::nullopt), BlockedInsertionReason::secureInputActive(""));
}

TEST(SessionError, ConvertsToAnyErrorWithCaseIndex) {
    const AnyError session = SessionError::speechEngineUnavailable();
    // The number follows the position of the case, so reordering the cases changes the codes that
    // end up in logs.
    EXPECT_EQ(session.domainAndCode(), "quillotte.SessionError.5");
    EXPECT_EQ(session.as<SessionError>(), SessionError::speechEngineUnavailable());
    EXPECT_EQ(AnyError(InsertionError::timedOut()).domainAndCode(), "quillotte.InsertionError.6");
    // The payload "x" leaves no trace in the code.
    EXPECT_EQ(AnyError(CleanupFailure::other("x")).domainAndCode(), "quillotte.CleanupFailure.1");
}

TEST(HotkeyEvent, NamesAndTimes) {
    const auto names = allCaseNames<HotkeyEvent>();
    // Copied into a vector so that names and order are compared in one step.
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              (std::vector<std::string_view>{"triggerDown", "triggerUp", "holdTimerFired", "otherKeyDown",
                                             "cancelRequested"}));
    const auto key = HotkeyEvent::otherKeyDown(53, MonotonicTime{7});
    EXPECT_EQ(caseName(key), "otherKeyDown");
    EXPECT_EQ(key.at(), MonotonicTime{7});
    EXPECT_NE(key, HotkeyEvent::otherKeyDown(54, MonotonicTime{7}));
    // Equal times do not make two events equal when their cases differ.
    EXPECT_NE(HotkeyEvent::triggerDown(MonotonicTime{1}), HotkeyEvent::triggerUp(MonotonicTime{1}));
}

} // namespace
} // namespace quillotte
