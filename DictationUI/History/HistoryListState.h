#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Where a row sits among the rows of its day's card.
enum class HistoryRowPosition { only, first, middle, last };

template <>
struct EnumTable<HistoryRowPosition> {
    static constexpr std::array entries{
        EnumEntry{HistoryRowPosition::only, "only"}, EnumEntry{HistoryRowPosition::first, "first"},
        EnumEntry{HistoryRowPosition::middle, "middle"}, EnumEntry{HistoryRowPosition::last, "last"}};
};
template <>
struct RawValueTable<HistoryRowPosition> : CaseNameRawValues<HistoryRowPosition> {};

constexpr bool roundsTop(HistoryRowPosition p) { return p == HistoryRowPosition::only || p == HistoryRowPosition::first; }
constexpr bool roundsBottom(HistoryRowPosition p) { return p == HistoryRowPosition::only || p == HistoryRowPosition::last; }
// The position of row `index` of `count`.
constexpr HistoryRowPosition rowPosition(std::size_t index, std::size_t count) {
    if (count < 2) return HistoryRowPosition::only;
    if (index == 0) return HistoryRowPosition::first;
    return index + 1 == count ? HistoryRowPosition::last : HistoryRowPosition::middle;
}

// One dictation as the list shows it, every text already written.
struct HistoryRowState {
    std::string id;
    std::string bundleIdentifier;
    std::string time;
    std::string app;
    std::string counts;
    std::string preview;
    std::string accessibleLabel;
    friend bool operator==(const HistoryRowState&, const HistoryRowState&) = default;
};

// One day: its heading and its rows, newest first.
struct HistorySectionState {
    std::string dayKey;
    std::string label;
    std::string date;
    std::string wordCount;
    std::string accessibleLabel;
    std::vector<HistoryRowState> rows;
    friend bool operator==(const HistorySectionState&, const HistorySectionState&) = default;
};

struct HistoryListState {
    std::vector<HistorySectionState> sections;
    std::optional<std::string> selected;
    friend bool operator==(const HistoryListState&, const HistoryListState&) = default;
};

} // namespace quillotte
