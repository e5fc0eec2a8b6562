/*
 * Pins down what the pill shows for a session state and a progress hint. The table kRows runs each
 * of its pairs through PillPresentation::make and compares the whole result. The tests after it
 * state the rules behind the rows: which states show nothing, which ignore the hint, and when a
 * waiting capsule swaps cancelling for a button. The last ones cover what the others lean on,
 * namely equality, the raw names of the enums and the shared preparing presentation.
 */
#include "DictationUI/Pill/PillPresentation.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

using P = PillProgressHint;
constexpr auto medium = PillAnnouncementPriority::medium;
// In the table the blocked and error states, even a cancelled one, are announced with this
// priority, and the others with medium.
constexpr auto high = PillAnnouncementPriority::high;
// No tag or no button at all, which is not the same as one with an empty text.
const std::optional<std::string> none;

// One case of the table: state and hint go into make, the fields after them are what must come
// out, and name becomes part of the test's name. Rows are filled by position, and tag and action
// are neighbours of one type, so a swapped pair still compiles and shows up only as a failing
// test.
struct Row {
    const char* name;
    SessionState state;
    // Some rows give a slow hint to a state that does not wait, such as doneNoWords and
    // blockedDenyList, and still expect the usual texts.
    PillProgressHint hint;
    const char* symbol;
    const char* label;
    bool waveform;
    // Set to "raw" when the transcript went in without clean-up: in the rawFallback row and in the
    // done row whose second argument is true.
    std::optional<std::string> tag;
    // Follows the reason, not just the state: a blocked insertion offers "Paste" while the text is
    // on the clipboard, but "Try again" when copying failed and "Restart" when posting events was
    // not granted. Errors offer "Try again", except that the two denied permissions lead to "Open
    // Settings" and a cancelled session has no button.
    std::optional<std::string> action;
    // What is read out, which may differ from the drawn label: "+1 word" is spoken as "Inserted 1
    // word", "Still working" loses its ellipsis, and the raw tag is put into words, as in
    // "Inserted 12 words, raw transcript".
    const char* accessibility;
    // Refining pulses for as long as it lasts, done bounces once and an error wiggles once; the
    // other states, blocked ones included, keep the symbol still.
    PillSymbolEffect effect;
    // True only for listening, transcribing and refining, and for the last two only until the hint
    // is verySlow.
    bool cancels;
    PillAnnouncementPriority priority;
};

// Shared by three rows that differ in their hint alone. Its text turns up in none of the expected
// fields.
const SessionState refining = SessionState::refining("hello there");
// Carries the copyFailed reason: here the text did not reach the clipboard, so its row expects
// "Try again" in place of "Paste".
const SessionState blockedCopied = SessionState::blockedInsertion("x", BlockedInsertionReason::copyFailed());

// clang-format off
const Row kRows[] = {
    {"listening",             SessionState::listening(),    P::onTime,    "mic.fill", "Listening", true, none, none, "Listening", PillSymbolEffect::none, true, medium},
    {"transcribingOnTime",    SessionState::transcribing(), P::onTime,    "mic.fill", "Writing it down", true, none, none, "Writing it down", PillSymbolEffect::none, true, medium},
    {"transcribingSlow",      SessionState::transcribing(), P::slow,      "mic.fill", "Still working\u2026", false, none, none, "Still working", PillSymbolEffect::none, true, medium},
    {"transcribingVerySlow",  SessionState::transcribing(), P::verySlow, "mic.fill", "Taking long. Insert raw text?", false, none, "Insert raw", "Taking long. Insert the raw text?", PillSymbolEffect::none, false, medium},
    {"refiningOnTime",        refining, P::onTime,    "sparkles", "Tidying up", false, none, none, "Tidying up", PillSymbolEffect::pulse, true, medium},
    {"refiningSlow",          refining, P::slow,      "sparkles", "Still working\u2026", false, none, none, "Still working", PillSymbolEffect::pulse, true, medium},
    {"refiningVerySlow",      refining, P::verySlow,     "sparkles", "Taking long. Insert raw text?", false, none, "Insert raw", "Taking long. Insert the raw text?", PillSymbolEffect::pulse, false, medium},
    {"inserting",             SessionState::inserting("a b", false), P::slow,  "text.cursor", "Inserting", false, none, none, "Inserting", PillSymbolEffect::none, false, medium},
    {"rawFallback",           SessionState::rawFallback("a b", CleanupFailure::timedOut()), P::onTime,  "text.cursor", "Inserting", false, "raw", none, "Inserting the raw transcript, clean-up did not run", PillSymbolEffect::none, false, medium},
    {"blockedSecureNamed",    SessionState::blockedInsertion("x", BlockedInsertionReason::secureInputActive("KeePassXC")), P::onTime,  "doc.on.clipboard", "KeePassXC has secure keyboard entry on. Text copied instead.", false, none, "Paste", "KeePassXC has secure keyboard entry on. Text copied instead.", PillSymbolEffect::none, false, high},
    {"blockedSecureUnnamed",  SessionState::blockedInsertion("x", BlockedInsertionReason::secureInputActive()), P::onTime,  "doc.on.clipboard", "Another app has secure keyboard entry on. Text copied instead.", false, none, "Paste", "Another app has secure keyboard entry on. Text copied instead.", PillSymbolEffect::none, false, high},
    {"blockedDenyList",       SessionState::blockedInsertion("x", BlockedInsertionReason::appOnDenyList("org.keepassxc.KeePassXC")), P::verySlow,  "doc.on.clipboard", "Insertion is off in this app. Text copied instead.", false, none, "Paste", "Insertion is off in this app. Text copied instead.", PillSymbolEffect::none, false, high},
    {"blockedPasswordField",  SessionState::blockedInsertion("x", BlockedInsertionReason::secureTextField()), P::onTime,  "doc.on.clipboard", "That is a password field. Text copied instead.", false, none, "Paste", "That is a password field. Text copied instead.", PillSymbolEffect::none, false, high},
    {"blockedCopyOnly",       SessionState::blockedInsertion("x", BlockedInsertionReason::copyOnlyMode()), P::onTime,  "doc.on.clipboard", "Text copied to the clipboard.", false, none, "Paste", "Text copied to the clipboard.", PillSymbolEffect::none, false, high},
    {"blockedPostEvents",     SessionState::blockedInsertion("x", BlockedInsertionReason::postEventNotGranted()), P::onTime,  "doc.on.clipboard", "Quillotte cannot type here yet. Restart Quillotte, then try again. Text copied.", false, none, "Restart", "Quillotte cannot type here yet. Restart Quillotte, then try again. Text copied.", PillSymbolEffect::none, false, high},
    {"blockedNoStrategy",     SessionState::blockedInsertion("x", BlockedInsertionReason::noStrategyAvailable()), P::onTime,  "doc.on.clipboard", "No text field is active. Text copied.", false, none, "Paste", "No text field is active. Text copied.", PillSymbolEffect::none, false, high},
    {"blockedCopyFailed",     blockedCopied, P::onTime,  "doc.on.clipboard", "Could not copy the text.", false, none, "Try again", "Could not copy the text.", PillSymbolEffect::none, false, high},
    {"doneOneWord",           SessionState::done(1, false), P::onTime,  "checkmark", "+1 word", false, none, none, "Inserted 1 word", PillSymbolEffect::bounceOnce, false, medium},
    {"doneNoWords",           SessionState::done(0, false), P::slow,  "checkmark", "+0 words", false, none, none, "Inserted 0 words", PillSymbolEffect::bounceOnce, false, medium},
    {"doneTwelveRaw",         SessionState::done(12, true), P::onTime,  "checkmark", "+12 words", false, "raw", none, "Inserted 12 words, raw transcript", PillSymbolEffect::bounceOnce, false, medium},
    {"errorNoSpeech",         SessionState::error(SessionError::speechEngineFailed("noSpeech")), P::onTime,  "exclamationmark.triangle", "Nothing heard. Hold the key and speak.", false, none, "Try again", "Nothing heard. Hold the key and speak.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorEmpty",            SessionState::error(SessionError::speechEngineFailed("empty")), P::onTime,  "exclamationmark.triangle", "Nothing heard. Hold the key and speak.", false, none, "Try again", "Nothing heard. Hold the key and speak.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorFinaliseTimedOut", SessionState::error(SessionError::speechEngineFailed("finaliseTimedOut")), P::onTime,  "exclamationmark.triangle", "Nothing heard. Hold the key and speak.", false, none, "Try again", "Nothing heard. Hold the key and speak.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorEngineCode",       SessionState::error(SessionError::speechEngineFailed("-3")), P::onTime,  "exclamationmark.triangle", "Nothing heard. Hold the key and speak.", false, none, "Try again", "Nothing heard. Hold the key and speak.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorInsertion",        SessionState::error(SessionError::insertionFailed(InsertionError::timedOut())), P::onTime,  "exclamationmark.triangle", "The text could not be inserted.", false, none, "Try again", "The text could not be inserted.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorMicrophoneDenied", SessionState::error(SessionError::microphonePermissionDenied()), P::onTime,  "exclamationmark.triangle", "Quillotte needs the microphone.", false, none, "Open Settings", "Quillotte needs the microphone.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorMicrophoneMissing", SessionState::error(SessionError::microphoneUnavailable()), P::onTime,  "exclamationmark.triangle", "The microphone is not available.", false, none, "Try again", "The microphone is not available.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorInputMonitoring",  SessionState::error(SessionError::inputMonitoringPermissionDenied()), P::onTime,  "exclamationmark.triangle", "Quillotte cannot read the keyboard.", false, none, "Open Settings", "Quillotte cannot read the keyboard.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorEngineUnavailable", SessionState::error(SessionError::speechEngineUnavailable()), P::onTime,  "exclamationmark.triangle", "The speech model is not ready.", false, none, "Try again", "The speech model is not ready.", PillSymbolEffect::wiggleOnce, false, high},
    {"errorCancelled",        SessionState::error(SessionError::cancelled()), P::onTime,  "exclamationmark.triangle", "Cancelled.", false, none, none, "Cancelled.", PillSymbolEffect::wiggleOnce, false, high},
};
// clang-format on

class PresentationTable : public ::testing::TestWithParam<Row> {};

// Builds the full expected presentation from the row and compares it with what make returns.
TEST_P(PresentationTable, Make) {
    const Row& r = GetParam();
    // Starts from the defaults and is then filled from the row. A field added to PillPresentation
    // and its equality needs a line here and a column in Row, or each row is held to that field's
    // default.
    PillPresentation expected;
    expected.symbolName = r.symbol;
    expected.label = r.label;
    expected.showsWaveform = r.waveform;
    expected.tag = r.tag;
    expected.actionTitle = r.action;
    expected.accessibilityLabel = r.accessibility;
    expected.symbolEffect = r.effect;
    expected.cancelsOnClick = r.cancels;
    expected.announcementPriority = r.priority;
    const std::optional<PillPresentation> made = PillPresentation::make(r.state, r.hint);
    // Stops this case here when make returns nothing, since reading an empty optional below would
    // be undefined.
    ASSERT_TRUE(made.has_value());
    // The three texts are compared one by one so that a failure prints both values. The whole
    // comparison at the end reports only that something differs, which then lies in the symbol,
    // waveform, tag, effect, cancelling or priority.
    EXPECT_EQ(made->label, expected.label);
    EXPECT_EQ(made->accessibilityLabel, expected.accessibilityLabel);
    EXPECT_EQ(made->actionTitle, expected.actionTitle);
    EXPECT_TRUE(*made == expected);
}

// Names each case after its row, as in Pill/PresentationTable.Make/doneOneWord. GoogleTest wants
// these names unique and made of letters, digits and underscores, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Pill, PresentationTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PillPresentation, IdleAndArmedShowNothingForEveryHint) {
    for (PillProgressHint hint : allCases<PillProgressHint>()) {
        // An empty result means there is no capsule to show, which differs from a capsule with an
        // empty label.
        EXPECT_FALSE(PillPresentation::make(SessionState::idle(), hint));
        EXPECT_FALSE(PillPresentation::make(SessionState::armed(), hint));
    }
}

TEST(PillPresentation, StatesOutsideTheWaitsIgnoreTheHint) {
    // Only states that have a presentation belong in this list, because the loop reads the
    // optionals unchecked; idle and armed would give empty ones.
    const SessionState states[] = {SessionState::listening(), SessionState::inserting("a", false),
                                   SessionState::rawFallback("a", CleanupFailure::timedOut()),
                                   SessionState::blockedInsertion("a", BlockedInsertionReason::copyOnlyMode()),
                                   SessionState::done(3, false), SessionState::error(SessionError::cancelled())};
    for (const SessionState& state : states) {
        // The comparison below fails with nothing but true or false, so the trace has to say which
        // state it was.
        SCOPED_TRACE(std::string(caseName(state)));
        const auto onTime = PillPresentation::make(state, PillProgressHint::onTime);
        for (PillProgressHint hint : allCases<PillProgressHint>()) EXPECT_TRUE(*PillPresentation::make(state, hint) == *onTime);
    }
}

TEST(PillPresentation, OnlyTheVerySlowHintOffersAButtonAndStopsCancellingWhileWaiting) {
    for (const SessionState& state : {SessionState::transcribing(), SessionState::refining("x")}) {
        for (PillProgressHint hint : allCases<PillProgressHint>()) {
            const auto p = *PillPresentation::make(state, hint);
            // Both comparisons work in two directions: verySlow must have the button and must not
            // cancel, while onTime and slow must cancel and have no button. A waiting capsule
            // therefore never offers both at once.
            EXPECT_EQ(p.actionTitle.has_value(), hint == PillProgressHint::verySlow);
            EXPECT_EQ(p.cancelsOnClick, hint != PillProgressHint::verySlow);
        }
    }
}

// The table's final comparison depends on this: if equality skipped the priority, a wrong priority
// in a row would pass unnoticed.
TEST(PillPresentation, PresentationsDifferingOnlyInPriorityAreNotEqual) {
    PillPresentation a = *PillPresentation::make(SessionState::listening(), PillProgressHint::onTime);
    PillPresentation b = a;
    b.announcementPriority = PillAnnouncementPriority::high;
    EXPECT_FALSE(a == b);
    // Guards the other side, since an equality that is always false would satisfy the line above.
    EXPECT_TRUE(a == a);
}

TEST(PillPresentation, HintAndPriorityDecodeOnlyTheirCaseNames) {
    // The round trip covers each case that allCases lists, so a hint added there is checked
    // without a change here.
    for (const PillProgressHint hint : allCases<PillProgressHint>())
        EXPECT_EQ(fromRawValue<PillProgressHint>(rawValue(hint)), hint);
    for (const PillAnnouncementPriority priority : allCases<PillAnnouncementPriority>())
        EXPECT_EQ(fromRawValue<PillAnnouncementPriority>(rawValue(priority)), priority);
    // Fixes the spelling itself. The round trips above would still pass if a name changed in both
    // directions together.
    EXPECT_EQ(rawValue(PillProgressHint::verySlow), "verySlow");
    EXPECT_EQ(rawValue(PillAnnouncementPriority::high), "high");
    // Names must match exactly: a capital letter, a space or an unknown word gives no value, not a
    // fallback to some default hint.
    for (const char* raw : {"", "VerySlow", "very slow", "fast"})
        EXPECT_EQ(fromRawValue<PillProgressHint>(raw), std::nullopt) << raw;
    // "low" is an ordinary word but no case of this enum, and a number in text form is not
    // accepted in place of a name.
    for (const char* raw : {"", "High", "low", "90"})
        EXPECT_EQ(fromRawValue<PillAnnouncementPriority>(raw), std::nullopt) << raw;
}

TEST(PillPresentation, PreparingIsBuiltOnce) {
    // Held as a reference, since a copy would have an address of its own and the comparison of
    // addresses below would fail.
    const PillPresentation& p = PillPresentation::preparing();
    EXPECT_EQ(&p, &PillPresentation::preparing());
    EXPECT_EQ(p.symbolName, "waveform");
    EXPECT_EQ(p.label, "Preparing the speech model");
    // The spoken text says more than the label: it tells the user to go on talking although the
    // model is not ready yet.
    EXPECT_EQ(p.accessibilityLabel, "Preparing the speech model. Keep speaking, your words are being recorded.");
    EXPECT_EQ(p.symbolEffect, PillSymbolEffect::pulse);
    // The preparing capsule stands in for the listening one, which cancels on a click, so the
    // session can still be cancelled during the wait.
    EXPECT_TRUE(p.cancelsOnClick);
}

} // namespace
} // namespace quillotte
