#pragma once

#include "DictationCore/Text/Words/WordDiff.h"

#include <string>
#include <vector>

namespace quillotte {

// What the what-changed view shows for one dictation's word difference: a
// summary sentence and, only when a word was added or taken out, the words
// marked up as one run of prose with its spoken form. Pure; any thread.
struct WhatChangedModel {
    // The widest the marked words are laid out, in points.
    static constexpr double maximumTextWidth = 720;

    struct Run {
        std::string text; // the word and the blank after it
        WordDiffPiece::Change change = WordDiffPiece::Change::kept;
        friend bool operator==(const Run&, const Run&) = default;
    };

    static std::string summary(const WordDiffResult& result);
    // One run per piece, in order, each ending with one blank.
    static std::vector<Run> markedText(const std::vector<WordDiffPiece>& pieces);
    // The accessibility label of the marked words.
    static std::string spokenText(const std::vector<WordDiffPiece>& pieces);
    // The marked words appear only when a word was added or taken out.
    static bool showsMarkedText(const WordDiffResult& result) { return !result.isUnchanged(); }
};

} // namespace quillotte
