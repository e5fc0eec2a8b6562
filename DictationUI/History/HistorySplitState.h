#pragma once

#include "DictationUI/History/HistoryDetailState.h"
#include "DictationUI/History/HistoryListState.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The History page as its view draws it.
struct HistorySplitState {
    // No dictations, no search text and no load running.
    bool showsFirstRun = false;
    // "Hold Right Alt and speak. What you dictate is listed here, newest first."
    std::string firstRunDetail;
    // "1 dictation", "1,234 dictations": every stored dictation.
    std::string countLine;
    std::string query;
    bool showsNoMatch = false;
    std::string noMatchTitle;
    HistoryListState list;
    std::optional<HistoryDetailState> detail;
    // The export items' titles, in format order.
    std::vector<std::string> exportTitles;
    bool canDeleteAll = false;
    bool isConfirmingDeleteAll = false;
    std::string deleteAllTitle;
    // The dictation the delete-one confirmation asks about.
    std::optional<std::string> pendingDelete;
    std::optional<std::string> message;
    friend bool operator==(const HistorySplitState&, const HistorySplitState&) = default;
};

} // namespace quillotte
