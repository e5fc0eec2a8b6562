/*
 * Answers progress questions by reducing the flat list of takes to the latest one per sentence and
 * counting from there. Level completion rests on that count; unlocking, tiles, chapters and the
 * first unfinished level rest on level completion. A retake is a further entry in the list, and
 * the reduction picks the winner. Nothing is cached, so a query scans the whole list again for
 * each level it examines.
 */
#include "DictationCore/Teach/TeachPathState.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Teach/VoiceSetPlan.h"

namespace quillotte {

std::unordered_map<std::int64_t, TeachTake> TeachPathState::latestTakes(std::int64_t level) const {
    std::unordered_map<std::int64_t, TeachTake> latest;
    for (const TeachTake& take : takes) {
        if (take.level != level) continue;
        const auto found = latest.find(take.sentenceIndex);
        // Takes of one sentence listed with times 10, 10 and 5 leave the second: a tie replaces,
        // the older 5 does not.
        if (found == latest.end())
            latest.emplace(take.sentenceIndex, take);
        else if (!(found->second.recordedAt > take.recordedAt))
            found->second = take;
    }
    return latest;
}

std::int64_t TeachPathState::takenCount(std::int64_t level) const {
    return static_cast<std::int64_t>(latestTakes(level).size());
}

// Five skipped takes make a level done although keptTakes gives 0 for it.
bool TeachPathState::isLevelDone(std::int64_t level) const { return takenCount(level) >= VoiceSets::sentencesPerLevel; }

std::int64_t TeachPathState::keptTakes(std::int64_t level) const {
    std::int64_t kept = 0;
    for (const auto& [index, take] : latestTakes(level))
        if (take.outcome == TeachOutcome::kept) ++kept;
    return kept;
}

bool TeachPathState::isLevelAllKept(std::int64_t level) const {
    const auto latest = latestTakes(level);
    // Without this test four kept takes would pass, since the loop below looks only for a take
    // that was not kept.
    if (latest.size() != std::size_t(VoiceSets::sentencesPerLevel)) return false;
    for (const auto& [index, take] : latest)
        if (take.outcome != TeachOutcome::kept) return false;
    return true;
}

std::optional<std::int64_t> TeachPathState::firstOpenSentence(std::int64_t level) const {
    const auto latest = latestTakes(level);
    // Looks for a gap instead of counting: with sentences 0, 1 and 3 taken it gives 2.
    for (std::int64_t index = 0; index < VoiceSets::sentencesPerLevel; ++index)
        if (!latest.contains(index)) return index;
    return std::nullopt;
}

std::int64_t TeachPathState::totalTaken() const {
    std::int64_t total = 0;
    for (std::int64_t level = 1; level <= VoiceSets::levelCount; ++level) total += takenCount(level);
    return total;
}

std::int64_t TeachPathState::firstUnfinishedLevel() const {
    for (std::int64_t level = 1; level <= VoiceSets::levelCount; ++level)
        if (!isLevelDone(level)) return level;
    // The last level is also the answer for a finished course; isLevelDone tells the two cases
    // apart.
    return VoiceSets::levelCount;
}

bool TeachPathState::isFirstFortyDone() const {
    for (std::int64_t level = 1; level <= 40; ++level)
        if (!isLevelDone(level)) return false;
    return true;
}

bool TeachPathState::isUnlocked(std::int64_t level) const {
    if (level < 2) return true;
    // Looks one level back only. Level 45 therefore needs 44 and all of 1 to 40, but not 41 to 43.
    if (!isLevelDone(level - 1)) return false;
    if (level <= 40) return true;
    return isFirstFortyDone();
}

TileState TeachPathState::tileState(std::int64_t level) const {
    // Done is tested before locked, so a level with all its takes shows as done even when an
    // earlier one is still open.
    if (isLevelDone(level)) return TileState::done;
    return isUnlocked(level) ? TileState::current : TileState::locked;
}

bool TeachPathState::isChapterDone(std::int64_t chapter) const {
    const auto range = VoiceSetPlan::levelsInChapter(chapter);
    for (std::int64_t level = range.first; level <= range.last; ++level)
        if (!isLevelDone(level)) return false;
    return true;
}

std::int64_t TeachPathState::doneLevelsInChapter(std::int64_t chapter) const {
    const auto range = VoiceSetPlan::levelsInChapter(chapter);
    std::int64_t done = 0;
    for (std::int64_t level = range.first; level <= range.last; ++level)
        if (isLevelDone(level)) ++done;
    return done;
}

nlohmann::ordered_json TeachPathState::encoded(TakeDateCoding dates) const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TeachTake& take : takes) list.push_back(take.encoded(dates));
    return nlohmann::ordered_json{{"takes", std::move(list)}};
}

tl::expected<TeachPathState, DecodingError> TeachPathState::decode(const nlohmann::ordered_json& json,
                                                                   TakeDateCoding dates) {
    auto member = JsonFields::member(json, "takes", {});
    if (!member) return tl::unexpected(member.error());
    if (!(*member)->is_array())
        return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, {"takes"},
                                            "Expected to decode Array<Any> but found another type instead."});
    TeachPathState state;
    for (std::size_t i = 0; i < (*member)->size(); ++i) {
        // The path names the entry, so a bad third take is reported under "takes", "Index 2". The
        // first bad entry ends the decoding and no partial state is returned.
        auto take = TeachTake::decode((*member)->at(i), dates, {"takes", "Index " + std::to_string(i)});
        if (!take) return tl::unexpected(take.error());
        state.takes.push_back(std::move(*take));
    }
    return state;
}

} // namespace quillotte
