/*
 * Turns a word difference into the texts the what-changed view shows. The summary picks one of two
 * fixed sentences or counts the changes; the marked runs and the spoken form walk the same pieces
 * in the same order, so what is drawn and what is read aloud agree.
 */
#include "DictationUI/WhatChanged/WhatChangedModel.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

// The singular phrase brings its own number, the plural gets it in front: 1 gives "1 word added",
// 3 gives "3 words added".
std::string counted(std::int64_t count, const char* one, const char* many) {
    return count == 1 ? std::string(one) : fmt::format("{} {}", count, many);
}

} // namespace

std::string WhatChangedModel::summary(const WordDiffResult& result) {
    // This comes before the unchanged test so that a result without pieces gets its own sentence,
    // whatever isUnchanged() says of it.
    if (result.pieces.empty()) return "There is nothing to compare: no raw transcript was kept.";
    if (result.isUnchanged()) return "Every word you said is here. Only the capitals and the punctuation changed.";
    std::string text;
    if (result.addedCount > 0) text = counted(result.addedCount, "1 word added", "words added");
    if (result.removedCount > 0) {
        // The comma goes in just when an added count stands before it: "2 words added, 1 word
        // taken out."
        if (!text.empty()) text += ", ";
        text += counted(result.removedCount, "1 word taken out", "words taken out");
    }
    return text + ".";
}

std::vector<WhatChangedModel::Run> WhatChangedModel::markedText(const std::vector<WordDiffPiece>& pieces) {
    std::vector<Run> runs;
    runs.reserve(pieces.size());
    for (const WordDiffPiece& piece : pieces) runs.push_back({piece.text + " ", piece.change});
    return runs;
}

std::string WhatChangedModel::spokenText(const std::vector<WordDiffPiece>& pieces) {
    std::string text;
    for (const WordDiffPiece& piece : pieces) {
        if (!text.empty()) text += ' ';
        switch (piece.change) {
        case WordDiffPiece::Change::kept: text += piece.text; break;
        case WordDiffPiece::Change::added: text += "added, " + piece.text + ","; break;
        case WordDiffPiece::Change::removed: text += "taken out, " + piece.text + ","; break;
        }
    }
    return text;
}

} // namespace quillotte
