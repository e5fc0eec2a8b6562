#pragma once

#include "DictationCore/Cleanup/PostCheckRejection.h"
#include "DictationCore/Text/Normalization.h"

#include <optional>
#include <string>

namespace quillotte {

// The verdict on one model answer: the repaired answer and, when it may not
// stand in for the transcript, why.
struct PostCheckReport {
    // After packaging, echo and ending cuts; empty when nothing was left.
    std::string strippedOutput;
    // None: the answer is accepted.
    std::optional<PostCheckRejection> rejection;
    // The notes gathered on the way, joined with "; ".
    std::string detail;
    // An echo of the text before the cursor was cut from the front.
    bool echoStripped = false;
    // An ending past the speaker's last word was cut.
    bool addedEndingCut = false;

    friend bool operator==(const PostCheckReport& a, const PostCheckReport& b) {
        return canonicallyEqual(a.strippedOutput, b.strippedOutput) && a.rejection == b.rejection &&
               canonicallyEqual(a.detail, b.detail) && a.echoStripped == b.echoStripped &&
               a.addedEndingCut == b.addedEndingCut;
    }
};

} // namespace quillotte
