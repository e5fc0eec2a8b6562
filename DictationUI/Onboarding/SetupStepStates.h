#pragma once

#include "DictationCore/Text/Normalization.h"
#include "DictationUI/Guide/GuideExpression.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// What the parts of a set-up step show, as values the application fills.

// The page of one step: its symbol (shown when the guide is off), its
// texts, and the guide's face.
struct StepLayoutState {
    std::string symbol;
    std::string title;
    std::string detail;
    GuideExpression expression = GuideExpression::rest;
};

// A line that says whether a grant (or the speech model) is there.
struct StatusRowState {
    std::string symbol;
    bool isGranted = false;
    std::string text;
    std::string accessibilityLabel;
    friend bool operator==(const StatusRowState& a, const StatusRowState& b) {
        return canonicallyEqual(a.symbol, b.symbol) && a.isGranted == b.isGranted && canonicallyEqual(a.text, b.text) &&
               canonicallyEqual(a.accessibilityLabel, b.accessibilityLabel);
    }
};

// The note that the app restarts once, and the countdown while it runs.
struct RestartNoteState {
    std::string note;
    std::optional<std::string> countdown;
    std::string accessibilityLabel;
};

// The speech model of the model step: a bar and its line while it
// downloads, a short line when the download stopped, else its status row.
struct SpeechModelStatusState {
    enum class Kind { downloading, failed, status };
    Kind kind = Kind::status;
    // While downloading: 0...1, and the line under the bar.
    double progress = 0;
    std::string progressText;
    std::string failureText;
    StatusRowState status;
    friend bool operator==(const SpeechModelStatusState& a, const SpeechModelStatusState& b) {
        return a.kind == b.kind && a.progress == b.progress && canonicallyEqual(a.progressText, b.progressText) &&
               canonicallyEqual(a.failureText, b.failureText) && a.status == b.status;
    }
};

} // namespace quillotte
