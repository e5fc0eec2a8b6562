/*
 * Turns the state of a dictation session, the microphone, the trigger and the settings into the
 * one status the home page shows. `make` answers for a session under way or just ended and hands
 * Idle and Armed to `makeIdle`, where the order of the checks decides which message wins. Both
 * fill the result through `working` for ordinary progress and `attention` for something to act on.
 * The two long stages go through `stage`, which changes the words as the wait grows.
 */
#include "DictationUI/Home/HomeStatus.h"

#include "DictationUI/Pill/PillPresentation.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

using A = HomeStatus::Action;

// Sets neither an action nor `needsAttention` nor `isLive`; callers that want one add it to the
// returned value.
HomeStatus working(std::string symbol, std::string title, std::string headline, std::optional<std::string> detail,
                   bool waveform, WaveformWork work) {
    HomeStatus s;
    s.symbolName = std::move(symbol);
    s.title = std::move(title);
    s.headlineOverride = std::move(headline);
    s.detail = std::move(detail);
    s.showsWaveform = waveform;
    s.meterWork = work;
    return s;
}

// Leaves `headlineOverride` unset, unlike `working`, so the title is the only wording given. Title
// and action are passed separately, and callers keep them paired: both or neither.
HomeStatus attention(std::string symbol, std::string title, std::optional<std::string> detail,
                     std::optional<std::string> actionTitle, std::optional<A> action) {
    HomeStatus s;
    s.symbolName = std::move(symbol);
    s.title = std::move(title);
    s.detail = std::move(detail);
    s.needsAttention = true;
    s.actionTitle = std::move(actionTitle);
    s.action = action;
    return s;
}

// A stage that takes long: on time, slow, or very slow with the way out.
HomeStatus stage(const std::string& symbol, const char* title, const char* headline, const char* onTimeDetail,
                 bool waveformOnTime, WaveformWork work, PillProgressHint hint, bool offersWayOut) {
    // When slow, the stage's own title moves into the detail: "Writing it down" becomes "Still
    // working." over "Writing it down.", and the waveform goes while the meter keeps its work.
    switch (hint) {
    case PillProgressHint::onTime:
        return working(symbol, title, headline, onTimeDetail, waveformOnTime, work);
    case PillProgressHint::slow:
        return working(symbol, "Still working", "Still working.", fmt::format("{}.", title), false, work);
    case PillProgressHint::verySlow:
        break;
    }
    HomeStatus s = working(symbol, "Taking a while", "This is taking a while.", std::nullopt, false,
                           WaveformWork::none);
    // Marked although the work still runs: the page then ends a nod under way, and `detailLine`
    // keeps the detail even on a first run.
    s.needsAttention = true;
    // The exact words can only be offered once some were heard; without them there is no button,
    // and the detail says so.
    if (offersWayOut) {
        s.detail = "You can put in what you said, without the tidy-up.";
        s.actionTitle = "Use my exact words";
        s.action = A::pillAction;
    } else {
        s.detail = "Nothing heard yet.";
    }
    return s;
}

// The last line takes every kind not named above it, so a new kind of error reads "Cancelled."
// until it gets a line of its own.
const char* errorTitle(const SessionError& error) {
    if (error.is<SessionError::SpeechEngineFailed>()) return "Nothing heard. Hold the key and speak.";
    if (error.is<SessionError::InsertionFailed>()) return "The text could not be inserted.";
    if (error.is<SessionError::MicrophonePermissionDenied>()) return "Quillotte needs the microphone.";
    if (error.is<SessionError::MicrophoneUnavailable>()) return "The microphone is not available.";
    // Linux has no permission named Input Monitoring.
    if (error.is<SessionError::InputMonitoringPermissionDenied>()) return "Quillotte cannot read the keyboard.";
    if (error.is<SessionError::SpeechEngineUnavailable>()) return "The speech model is not ready.";
    return "Cancelled.";
}

} // namespace

std::string HomeStatus::doneDetail(std::int64_t wordCount, bool wasRaw) {
    // 1 gives "+1 word"; 12 from a raw transcript gives "+12 words, raw transcript".
    return fmt::format("+{} {}{}", wordCount, wordCount == 1 ? "word" : "words", wasRaw ? ", raw transcript" : "");
}

HomeStatus HomeStatus::make(const Inputs& in) {
    const SessionState& state = in.state;
    // Armed reads the same as Idle, so the headline does not change before listening begins.
    if (state.is<SessionState::Idle>() || state.is<SessionState::Armed>()) return makeIdle(in);
    if (state.is<SessionState::Listening>()) {
        if (in.microphoneIsSilent) {
            // "Listening." over a microphone that sends nothing would report a dead take as a live one.
            // The pill's words; still listening, so the page keeps its
            // arrangement and its Stop, only the bars have nothing to show.
            const std::string& text = PillPresentation::silentMicrophone().label;
            return working("mic.slash", text, text, "Let go of the key when you are done.", false, WaveformWork::none);
        }
        HomeStatus s = working("mic.fill", "Listening", "Listening.", "Let go of the key when you are done.", true,
                               WaveformWork::none);
        // Of the statuses made here, only this one and Done are marked live.
        s.isLive = true;
        return s;
    }
    // "your Mac" is untrue here.
    if (state.is<SessionState::Transcribing>())
        return stage("mic.fill", "Writing it down", "Writing it down.", "This stays on this computer.", true,
                     WaveformWork::writing, in.hint, in.hasHeardWords);
    // There is already a transcript to tidy, so the way out is offered without asking whether
    // words were heard.
    if (state.is<SessionState::Refining>())
        return stage("sparkles", "Tidying up", "Tidying up.", "Fixing the punctuation and the stray words.", false,
                     WaveformWork::tidying, in.hint, true);
    if (state.is<SessionState::Inserting>())
        return working("text.cursor", "Putting the words in", "Putting the words in.", std::nullopt, false,
                       WaveformWork::none);
    if (state.is<SessionState::RawFallback>())
        return working("text.cursor", "Putting the words in", "Putting the words in.",
                       "Tidied with the built-in rules, not the model.", false, WaveformWork::none);
    if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
        // For this reason alone the button restarts; for the others it offers "Paste" and goes
        // through the pill's action.
        const bool restarts = blocked->reason.is<BlockedInsertionReason::PostEventNotGranted>();
        return attention("doc.on.clipboard", PillPresentation::blockedText(blocked->reason), std::nullopt,
                         restarts ? "Restart" : "Paste", restarts ? A::restart : A::pillAction);
    }
    if (const auto* done = state.getIf<SessionState::Done>()) {
        HomeStatus s = working("checkmark", "Done", "Done.", doneDetail(done->wordCount, done->wasRaw), false,
                               WaveformWork::none);
        s.isLive = true;
        return s;
    }
    // Every other state has returned by now, which is why the pointer is read without a test. A
    // new session state needs its own branch above this line.
    const SessionError error = state.getIf<SessionState::Error>()->error;
    const std::optional<std::string> actionTitle = PillPresentation::errorActionTitle(error);
    // An action is set only together with a title, so an error without a button carries neither.
    return attention("exclamationmark.triangle", errorTitle(error), std::nullopt, actionTitle,
                     actionTitle ? std::optional<A>(A::pillAction) : std::nullopt);
}

// The first match wins: microphone, trigger, pause, preparation, ready. A denied microphone while
// paused therefore shows the microphone message, since resuming alone would not make dictation
// work.
HomeStatus HomeStatus::makeIdle(const Inputs& in) {
    if (in.microphone == HomeStatus::Microphone::notDetermined)
        return attention("mic.slash", "Quillotte needs the microphone.", "It records only while you hold the key.",
                         "Allow microphone access", A::allowMicrophone);
    // Linux has no System Settings privacy page: the microphone is the sound server's and the desktop's.
    if (in.microphone == HomeStatus::Microphone::denied)
        return attention("mic.slash", "The microphone is off.",
                         "Check that the sound server runs and that a microphone is chosen in your desktop's sound "
                         "settings.",
                         "Open sound settings", A::openMicrophoneSettings);
    // A problem of a kind not named below falls through to the pause and ready checks.
    if (in.triggerProblem) {
        const HotkeyMonitorAvailability& problem = *in.triggerProblem;
        // The details name what stands for Input Monitoring, Accessibility and
        // macOS here: reading the keyboard, the accessibility bus, Quillotte.
        if (problem.is<HotkeyMonitorAvailability::MissingInputMonitoringPermission>())
            return attention("keyboard", "Quillotte cannot see the trigger key.",
                             "It needs to read the keyboard to notice the key.", "Turn it on",
                             A::turnOnInputMonitoring);
        if (problem.is<HotkeyMonitorAvailability::MissingAccessibilityPermission>())
            return attention("text.cursor", "Quillotte cannot type into other apps.",
                             "It needs Accessibility, the desktop's accessibility bus.", "Turn it on",
                             A::turnOnAccessibility);
        if (problem.is<HotkeyMonitorAvailability::NeedsRestartToTypeIntoOtherApps>())
            return attention("arrow.clockwise", "Quillotte cannot type into other apps yet.",
                             "Accessibility is on, but Quillotte reads it only when it starts.", "Restart Quillotte",
                             A::restart);
        if (problem.is<HotkeyMonitorAvailability::Unavailable>())
            return attention("exclamationmark.triangle", "The trigger is not running.",
                             "Something is stopping the trigger key from working.", "Open the setup", A::openSetup);
    }
    // Comes before the preparation check, so a paused page keeps its "Resume" button while the
    // model is being prepared.
    if (in.isPaused) {
        HomeStatus s = working("pause.fill", "Paused", "Paused.", "The trigger is off until you switch it back on.",
                               false, WaveformWork::none);
        // The button comes without `needsAttention`, as a pause is a choice and not a fault.
        // Having a title also makes `detailLine` keep the detail on a first run.
        s.actionTitle = "Resume";
        s.action = A::resume;
        return s;
    }
    if (in.preparation)
        return working("waveform", "Preparing the speech model", "Preparing the speech model.",
                       "First time only, about twenty seconds.", false, WaveformWork::none);
    // Without a button or a need for attention, this detail is dropped by `detailLine` on a first
    // run, where the lead card explains the trigger instead.
    return working("waveform", "Ready", "Ready.", "Hold " + in.triggerName + " to dictate.", false,
                   WaveformWork::none);
}

} // namespace quillotte
