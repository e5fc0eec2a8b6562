/*
 * Maps levels to chapters of five and sums up each chapter as a row of plain values. The same
 * mapping decides which row is current and which are locked.
 */
#include "DictationUI/Voice/VoicePageAnatomy.h"

#include "DictationCore/Teach/TeachStrings.h"

namespace quillotte {

namespace VoicePageAnatomy {

// Level 55 gives 54 / 5 + 1 = 11 and level 56 gives 12. Without the lower bound, level -4 would
// give -5 / 5 + 1 = 0, which is no chapter.
std::int64_t chapter(std::int64_t level) {
    const std::int64_t n = level - 1;
    if (n >= 55) return 12;
    if (n < -4) return 1;
    return n / 5 + 1;
}

std::vector<ChapterRow> chapterRows(const std::vector<PathLevel>& levels, std::int64_t currentLevel) {
    const std::int64_t current = chapter(currentLevel);
    std::vector<ChapterRow> rows;
    for (std::size_t i = 0; i < teachChapterNames.size(); ++i) {
        const auto c = static_cast<std::int64_t>(i) + 1;
        std::int64_t done = 0;
        for (const PathLevel& level : levels)
            if (level.chapter == c && level.state == TileState::done) ++done;
        rows.push_back({c, std::string(teachChapterNames[i]), done, c == current, c > current});
    }
    return rows;
}

std::string countText(const ChapterRow& row) {
    if (row.isLocked) return TeachStrings::text(TeachStrings::Key::chaptersNotYet);
    return TeachStrings::format(TeachStrings::Key::chaptersCount, {row.done});
}

} // namespace VoicePageAnatomy

} // namespace quillotte
