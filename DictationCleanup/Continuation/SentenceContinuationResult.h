#pragma once

#include <string>

namespace quillotte {

// A dictation fitted to the place it goes, with what was done to it.
struct SentenceContinuationResult {
    std::string text;
    // One space, or under a join a space or ", ", was put in front.
    bool addedSpace = false;
    bool loweredStart = false;
    // A full stop after a word that cannot end a sentence was removed.
    bool removedStop = false;
    // The text was continued under a join plan.
    bool joinedSentence = false;

    friend bool operator==(const SentenceContinuationResult&, const SentenceContinuationResult&) = default;
};

} // namespace quillotte
