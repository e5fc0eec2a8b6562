#pragma once

#include "DictationUI/Teach/TeachPathView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

// The deep set's chapters as the Voice page lists them: one row per
// chapter with how many of its levels are done; chapters after the current
// level's are locked, whatever their tiles say. Pure.
namespace VoicePageAnatomy {

struct ChapterRow {
    std::int64_t number = 0;
    std::string name;
    std::int64_t done = 0;
    bool isCurrent = false;
    bool isLocked = false;
    friend bool operator==(const ChapterRow&, const ChapterRow&) = default;
};

// The chapter of a level: 1 for level 0 and below, 12 from level 56 up.
std::int64_t chapter(std::int64_t level);
std::vector<ChapterRow> chapterRows(const std::vector<PathLevel>& levels, std::int64_t currentLevel);
// "Not yet" on a locked row, else "n of 5".
std::string countText(const ChapterRow& row);

} // namespace VoicePageAnatomy

} // namespace quillotte
