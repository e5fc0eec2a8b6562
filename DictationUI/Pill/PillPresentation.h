#pragma once

#include "DictationCore/Insertion/BlockedInsertionReason.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Motion/PillSymbolEffect.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// What the pill's capsule shows for one session state: the single place
// where the pill's words are decided. Pure values; any thread.
struct PillPresentation {
    // A name of App/Resources/Symbols (without ".svg").
    std::string symbolName;
    std::string label;
    bool showsWaveform = false;
    // A short tag after the label ("raw").
    std::optional<std::string> tag;
    // The title of the capsule's one button.
    std::optional<std::string> actionTitle;
    // What assistive technology reads and announces for the capsule.
    std::string accessibilityLabel;
    PillSymbolEffect symbolEffect = PillSymbolEffect::none;
    bool cancelsOnClick = false;
    PillAnnouncementPriority announcementPriority = PillAnnouncementPriority::medium;

    // None for idle and armed: the pill then shows no capsule.
    static std::optional<PillPresentation> make(const SessionState& state, PillProgressHint hint);
    // Shown instead of the listening capsule while the speech model is
    // still being prepared.
    static const PillPresentation& preparing();
    // Shown instead of the listening capsule while the microphone sends
    // nothing at all: the bars would only pretend to hear.
    static const PillPresentation& silentMicrophone();

    static std::string errorText(const SessionError& error);
    static std::optional<std::string> errorActionTitle(const SessionError& error);
    static std::string blockedText(const BlockedInsertionReason& reason);
    static std::string blockedActionTitle(const BlockedInsertionReason& reason);
    // "word" for exactly one, else "words".
    static std::string_view wordUnit(std::int64_t count);

    friend bool operator==(const PillPresentation& a, const PillPresentation& b);
};

} // namespace quillotte
