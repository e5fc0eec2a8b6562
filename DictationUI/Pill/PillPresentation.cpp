/*
 * Maps a session state and a progress hint to the words, symbol, button title and click behaviour
 * of the capsule. make tests the state kinds one by one, builds a base record and adds a tag or an
 * action title where the state has one; errors and blocked insertions take their wording from the
 * functions further down. The hint counts only for transcribing and refining. The records for a
 * model in preparation and a silent microphone are not chosen by make: the caller has to pick
 * them.
 */
#include "DictationUI/Pill/PillPresentation.h"

#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Trimming.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

// Leaves tag and actionTitle unset, so a state without them needs no further step; callers fill
// them in afterwards.
PillPresentation row(std::string symbol, std::string label, bool waveform, std::string accessibility,
                     PillSymbolEffect effect, bool cancels,
                     PillAnnouncementPriority priority = PillAnnouncementPriority::medium) {
    PillPresentation p;
    p.symbolName = std::move(symbol);
    p.label = std::move(label);
    p.showsWaveform = waveform;
    p.accessibilityLabel = std::move(accessibility);
    p.symbolEffect = effect;
    p.cancelsOnClick = cancels;
    p.announcementPriority = priority;
    return p;
}

// The slow and very slow forms of a waiting stage.
PillPresentation waiting(std::string symbol, std::string onTimeLabel, bool onTimeWaveform, PillSymbolEffect effect,
                         PillProgressHint hint) {
    switch (hint) {
    case PillProgressHint::onTime:
        return row(symbol, onTimeLabel, onTimeWaveform, onTimeLabel, effect, true);
    case PillProgressHint::slow:
        // The waveform goes even where the on-time form showed it, while a click still cancels.
        return row(symbol, "Still working\u2026", false, "Still working", effect, true);
    case PillProgressHint::verySlow: break;
    }
    // Here a click no longer cancels: the capsule now asks a question and offers a button to
    // answer it.
    PillPresentation p =
        row(symbol, "Taking long. Insert raw text?", false, "Taking long. Insert the raw text?", effect, false);
    p.actionTitle = "Insert raw";
    return p;
}

} // namespace

// Text goes through the canonical comparison and not through ==; the rest is compared directly. A
// field added to the struct has to be added here too, else two records that differ only in it
// count as equal.
bool operator==(const PillPresentation& a, const PillPresentation& b) {
    return canonicallyEqual(a.symbolName, b.symbolName) && canonicallyEqual(a.label, b.label) &&
           a.showsWaveform == b.showsWaveform && canonicallyEqualOptional(a.tag, b.tag) &&
           canonicallyEqualOptional(a.actionTitle, b.actionTitle) &&
           canonicallyEqual(a.accessibilityLabel, b.accessibilityLabel) && a.symbolEffect == b.symbolEffect &&
           a.cancelsOnClick == b.cancelsOnClick && a.announcementPriority == b.announcementPriority;
}

std::string_view PillPresentation::wordUnit(std::int64_t count) { return count == 1 ? "word" : "words"; }

std::optional<PillPresentation> PillPresentation::make(const SessionState& state, PillProgressHint hint) {
    if (state.is<SessionState::Idle>() || state.is<SessionState::Armed>()) return std::nullopt;
    if (state.is<SessionState::Listening>()) {
        return row("mic.fill", "Listening", true, "Listening", PillSymbolEffect::none, true);
    }
    if (state.is<SessionState::Transcribing>()) {
        return waiting("mic.fill", "Writing it down", true, PillSymbolEffect::none, hint);
    }
    if (state.is<SessionState::Refining>()) {
        return waiting("sparkles", "Tidying up", false, PillSymbolEffect::pulse, hint);
    }
    if (state.is<SessionState::Inserting>()) {
        return row("text.cursor", "Inserting", false, "Inserting", PillSymbolEffect::none, false);
    }
    if (state.is<SessionState::RawFallback>()) {
        PillPresentation p = row("text.cursor", "Inserting", false, "Inserting the raw transcript, clean-up did not run",
                                 PillSymbolEffect::none, false);
        p.tag = "raw";
        return p;
    }
    if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
        const std::string text = blockedText(blocked->reason);
        PillPresentation p = row("doc.on.clipboard", text, false, text, PillSymbolEffect::none, false,
                                 PillAnnouncementPriority::high);
        p.actionTitle = blockedActionTitle(blocked->reason);
        return p;
    }
    if (const auto* done = state.getIf<SessionState::Done>()) {
        const std::string_view unit = wordUnit(done->wordCount);
        // One raw word gives the label "+1 word", the tag "raw" and the spoken text "Inserted 1
        // word, raw transcript"; a count of zero gives "+0 words".
        PillPresentation p =
            row("checkmark", fmt::format("+{} {}", done->wordCount, unit), false,
                fmt::format("Inserted {} {}{}", done->wordCount, unit, done->wasRaw ? ", raw transcript" : ""),
                PillSymbolEffect::bounceOnce, false);
        if (done->wasRaw) p.tag = "raw";
        return p;
    }
    // What is left at this point is taken to be an error and read as one, so a new kind of state
    // needs its branch above this line.
    const auto* error = state.getIf<SessionState::Error>();
    const std::string text = errorText(error->error);
    PillPresentation p = row("exclamationmark.triangle", text, false, text, PillSymbolEffect::wiggleOnce, false,
                             PillAnnouncementPriority::high);
    p.actionTitle = errorActionTitle(error->error);
    return p;
}

const PillPresentation& PillPresentation::preparing() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The language guarantees that threads calling at once build it only once.
    static const PillPresentation value =
        row("waveform", "Preparing the speech model", false,
            "Preparing the speech model. Keep speaking, your words are being recorded.", PillSymbolEffect::pulse, true);
    return value;
}

const PillPresentation& PillPresentation::silentMicrophone() {
    static const PillPresentation value = [] {
        // Shares its wording with the real error, but has no action title and lets a click cancel,
        // because the session is still running.
        const std::string text = errorText(SessionError::microphoneUnavailable());
        // Still listening: a click cancels, as it does while listening.
        return row("mic.slash", text, false, text, PillSymbolEffect::none, true, PillAnnouncementPriority::high);
    }();
    return value;
}

// Cancelled has no test of its own and falls to the last line, as does a kind not listed. A new
// error needs a test above that line to get its own words.
std::string PillPresentation::errorText(const SessionError& error) {
    if (error.is<SessionError::SpeechEngineFailed>()) return "Nothing heard. Hold the key and speak.";
    if (error.is<SessionError::InsertionFailed>()) return "The text could not be inserted.";
    if (error.is<SessionError::MicrophonePermissionDenied>()) return "Quillotte needs the microphone.";
    if (error.is<SessionError::MicrophoneUnavailable>()) return "The microphone is not available.";
    // "needs Input Monitoring" names a permission this desktop does not have.
    if (error.is<SessionError::InputMonitoringPermissionDenied>()) return "Quillotte cannot read the keyboard.";
    if (error.is<SessionError::SpeechEngineUnavailable>()) return "The speech model is not ready.";
    return "Cancelled.";
}

std::optional<std::string> PillPresentation::errorActionTitle(const SessionError& error) {
    if (error.is<SessionError::Cancelled>()) return std::nullopt;
    // A denied permission would stop a new try as well, so these two lead to the settings instead.
    if (error.is<SessionError::MicrophonePermissionDenied>() || error.is<SessionError::InputMonitoringPermissionDenied>())
        return "Open Settings";
    return "Try again";
}

std::string PillPresentation::blockedText(const BlockedInsertionReason& reason) {
    if (const auto* secure = reason.getIf<BlockedInsertionReason::SecureInputActive>()) {
        // A known app name opens the sentence; the general wording below is for when
        // holdingProcess holds none.
        if (secure->holdingProcess) return *secure->holdingProcess + " has secure keyboard entry on. Text copied instead.";
        return "Another app has secure keyboard entry on. Text copied instead.";
    }
    if (reason.is<BlockedInsertionReason::AppOnDenyList>()) return "Insertion is off in this app. Text copied instead.";
    if (reason.is<BlockedInsertionReason::SecureTextField>()) return "That is a password field. Text copied instead.";
    if (reason.is<BlockedInsertionReason::CopyOnlyMode>()) return "Text copied to the clipboard.";
    if (reason.is<BlockedInsertionReason::PostEventNotGranted>())
        return "Quillotte cannot type here yet. Restart Quillotte, then try again. Text copied.";
    if (reason.is<BlockedInsertionReason::NoStrategyAvailable>()) return "No text field is active. Text copied.";
    // CopyFailed ends up here. This is the one text that does not say the text was copied, and
    // blockedActionTitle accordingly offers no paste for it.
    return "Could not copy the text.";
}

std::string PillPresentation::blockedActionTitle(const BlockedInsertionReason& reason) {
    if (reason.is<BlockedInsertionReason::PostEventNotGranted>()) return "Restart";
    // Nothing is on the clipboard to paste; the action inserts again.
    if (reason.is<BlockedInsertionReason::CopyFailed>()) return "Try again";
    return "Paste";
}

} // namespace quillotte
