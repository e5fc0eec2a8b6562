/*
 * Lays the course out as one list: the fixed levels are copied first, then the made levels are
 * appended in number order. All made levels but the last take runs of five from their source list,
 * the k-th of a block starting at 5 * k, so the order of the source decides which sentence lands
 * in which level. The chapter helpers use the same arithmetic of five levels to a chapter.
 */
#include "DictationCore/Teach/VoiceSetPlan.h"

#include <algorithm>

namespace quillotte {
namespace {

// The slice [from, from + count) of `list`, both bounds cut to its length.
template <class T>
std::vector<T> slice(const std::vector<T>& list, std::size_t from, std::size_t count) {
    // A start past the end gives an empty slice: of 7 items, from 5 and count 5 give the last two,
    // and from 10 gives none.
    const std::size_t begin = std::min(from, list.size());
    const std::size_t end = std::min(from + count, list.size());
    return std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(begin),
                          list.begin() + static_cast<std::ptrdiff_t>(end));
}

} // namespace

std::vector<VoiceLevel> VoiceSetPlan::levels(const VoiceSets& sets, const std::vector<std::string>& prompts,
                                             const std::vector<VoiceSentence>& adaptive,
                                             const std::vector<VoiceSentence>& last) {
    constexpr std::size_t perLevel = VoiceSets::sentencesPerLevel;
    std::vector<VoiceLevel> plan = sets.fixedLevels;
    for (std::size_t k = 0; k < 5; ++k) {
        VoiceLevel level{36 + std::int64_t(k), 8, {}};
        const std::vector<std::string> texts = slice(prompts, perLevel * k, perLevel);
        for (std::size_t n = 0; n < texts.size(); ++n) {
            // Both parts of the id count from 1: k = 2 and n = 0 give "c08-l3-s1", the first
            // prompt of level 38.
            level.sentences.push_back(VoiceSentence{"c08-l" + std::to_string(k + 1) + "-s" + std::to_string(n + 1),
                                                    texts[n], {}, std::nullopt, std::nullopt, true});
        }
        plan.push_back(std::move(level));
    }
    // k / 5 moves the chapter on after five levels: k = 4 is level 45 in chapter 9, k = 5 is level
    // 46 in chapter 10.
    for (std::size_t k = 0; k < 15; ++k)
        plan.push_back(VoiceLevel{41 + std::int64_t(k), 9 + std::int64_t(k / 5), slice(adaptive, perLevel * k, perLevel)});
    for (std::size_t k = 0; k < 4; ++k)
        plan.push_back(VoiceLevel{56 + std::int64_t(k), 12, slice(sets.shortSet, perLevel * k, perLevel)});
    // The last list is taken whole, not cut to five.
    plan.push_back(VoiceLevel{60, 12, last});
    return plan;
}

std::int64_t VoiceSetPlan::chapter(std::int64_t level) {
    return std::clamp<std::int64_t>((level - 1) / 5 + 1, 1, VoiceSets::chapterCount);
}

VoiceSetPlan::LevelRange VoiceSetPlan::levelsInChapter(std::int64_t chapter) {
    return {(chapter - 1) * 5 + 1, (chapter - 1) * 5 + 5};
}

bool VoiceSetPlan::isAdaptiveChapter(std::int64_t chapter) { return chapter >= 9 && chapter <= 11; }

} // namespace quillotte
