#pragma once

#include "DictationCore/Text/Words/WordDiff.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// One engine's card among the lab results.
struct HistoryLabCardState {
    std::string id;
    std::string displayName;
    std::string detailLine;
    std::string after;
    bool failed = false;
    friend bool operator==(const HistoryLabCardState&, const HistoryLabCardState&) = default;
};

// A figure of the facts strip: the number, its label and what a screen
// reader says in place of the number.
struct HistoryFactCell {
    std::string number;
    std::string label;
    std::optional<std::string> spoken;
    friend bool operator==(const HistoryFactCell&, const HistoryFactCell&) = default;
};

// One dictation as the detail view shows it, every text already written.
struct HistoryDetailState {
    std::string identifier;
    std::string bundleIdentifier;
    // The app's name and the badges: "Mail · Raw · Fixed".
    std::string metaLine;
    std::string headerAccessibleLabel;
    std::string dateLine;
    // Empty: nothing was kept.
    std::string shownText;
    bool isEditingFix = false;
    std::string fixDraft;
    bool hasRawTranscript = false;
    bool isRunningLab = false;
    std::vector<std::string> engineNames;
    std::vector<HistoryFactCell> facts;
    std::vector<std::pair<std::string, std::string>> aboutRows;
    std::vector<std::pair<std::string, std::string>> timingRows;
    bool showsWhatChanged = false;
    WordDiffResult whatChanged;
    std::string rawTranscript;
    std::vector<HistoryLabCardState> labResults;
    friend bool operator==(const HistoryDetailState&, const HistoryDetailState&) = default;
};

} // namespace quillotte
