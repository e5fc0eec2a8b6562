/*
 * Steps a reader through a list of sentences by means of an index, a phase and two maps keyed by
 * sentence index. The counts, titles and guide expression are worked out from these at each call,
 * so no derived value has to be kept in step. Here advance() is the one method that moves the
 * index, while markKept() and restore() touch the phase only when they concern the current
 * sentence.
 */
#include "DictationUI/Teach/TeachSession.h"

#include "DictationCore/Teach/TeachStrings.h"

#include <algorithm>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

// With 20 sentences a start of 25 becomes 19 and -3 becomes 0. For an empty set count - 1 is -1,
// and std::clamp needs a low bound no higher than the high one, so last is raised to 0.
std::int64_t clampedStart(std::int64_t start, std::size_t count) {
    const auto last = std::max<std::int64_t>(static_cast<std::int64_t>(count) - 1, 0);
    return std::clamp<std::int64_t>(start, 0, last);
}
} // namespace

// The size is read from the member because the parameter has already been moved from; this relies
// on sentences being declared before index.
TeachSession::TeachSession(std::vector<VoiceSentence> sentences_, std::int64_t startIndex, bool hearsFirst_,
                           std::optional<TeachLevelPlace> level)
    : sentences(std::move(sentences_)), index(clampedStart(startIndex, sentences.get().size())),
      hearsFirst(hearsFirst_), level_(level) {}

std::int64_t TeachSession::count() const { return static_cast<std::int64_t>(sentences.get().size()); }

std::optional<VoiceSentence> TeachSession::current() const {
    const std::int64_t i = index.get();
    // An empty set has index 0 and count 0, so it gives none.
    if (i < 0 || i >= count()) return std::nullopt;
    return sentences.get()[static_cast<std::size_t>(i)];
}

bool TeachSession::isShortSet() const { return count() == 20; }
// False for an empty set, where 0 is compared with -1; advanceTitle() then gives the sessionNext
// text.
bool TeachSession::isLast() const { return index.get() == count() - 1; }

std::int64_t TeachSession::keptCount() const {
    return std::count_if(outcomes.get().begin(), outcomes.get().end(),
                         [](const auto& entry) { return entry.second == TeachOutcome::kept; });
}

std::int64_t TeachSession::skippedCount() const {
    return std::count_if(outcomes.get().begin(), outcomes.get().end(),
                         [](const auto& entry) { return entry.second == TeachOutcome::skipped; });
}

std::int64_t TeachSession::answeredCount() const { return static_cast<std::int64_t>(outcomes.get().size()); }

std::string TeachSession::advanceTitle() const {
    if (!isLast()) return TeachStrings::text(Key::sessionNext);
    return TeachStrings::text(isShortSet() ? Key::sessionSeeMap : Key::sessionFinishLevel);
}

std::string TeachSession::eyebrow() const {
    const std::int64_t sentence = index.get() + 1;
    if (isShortSet()) return TeachStrings::fill(Key::sessionEyebrowShort, {sentence});
    // Chapters count from 1 and the name array from 0, so chapter 1 reads entry 0; a chapter out
    // of range falls through to the last return.
    if (level_ && level_->chapter >= 1 && level_->chapter <= static_cast<std::int64_t>(teachChapterNames.size())) {
        const std::string chapter(teachChapterNames[static_cast<std::size_t>(level_->chapter - 1)]);
        return TeachStrings::fill(Key::sessionEyebrowLevel, {level_->number, chapter, sentence});
    }
    return TeachStrings::text(Key::sessionNext);
}

std::string TeachSession::stripAccessibilityText() const {
    const std::int64_t n = count();
    // The minimum matters for an empty set, which reports position 0 instead of 1.
    return TeachStrings::fill(Key::sessionAccessibilityStrip,
                              {keptCount(), n, skippedCount(), std::min(n, index.get() + 1)});
}

GuideExpression TeachSession::guideExpression() const {
    switch (phase.get()) {
    case TeachSessionPhase::ready:
    case TeachSessionPhase::hearing:
        return GuideExpression::rest;
    case TeachSessionPhase::recording:
        return GuideExpression::listening;
    case TeachSessionPhase::kept:
        return GuideExpression::pleased;
    case TeachSessionPhase::reading:
        return GuideExpression::thinking;
    }
    return GuideExpression::rest;
}

void TeachSession::markKept(std::int64_t i, double peak) {
    outcomes.mutate([&](Outcomes& o) { o[i] = TeachOutcome::kept; });
    peaks.mutate([&](Peaks& p) { p[i] = peak; });
    // The outcome and peak are stored before the phase turns to kept. A mark for another sentence
    // leaves the phase alone.
    if (i == index.get()) phase.set(TeachSessionPhase::kept);
}

void TeachSession::markSkipped(std::int64_t i) {
    outcomes.mutate([&](Outcomes& o) { o[i] = TeachOutcome::skipped; });
}

void TeachSession::restore(std::optional<TeachOutcome> outcome, std::optional<double> peak, std::int64_t i) {
    outcomes.mutate([&](Outcomes& o) {
        if (outcome)
            o[i] = *outcome;
        else
            o.erase(i);
    });
    peaks.mutate([&](Peaks& p) {
        if (peak)
            p[i] = *peak;
        else
            p.erase(i);
    });
    if (!outcome && i == index.get() && phase.get() == TeachSessionPhase::kept) phase.set(TeachSessionPhase::ready);
}

void TeachSession::skip() {
    // The mark comes first, since advance() moves the index and the next sentence would be marked
    // instead.
    markSkipped(index.get());
    advance();
}

void TeachSession::advance() {
    // With 20 sentences, index 18 moves to 19; from 19 the index stays put and the phase becomes
    // reading.
    if (index.get() + 1 < count()) {
        index.set(index.get() + 1);
        phase.set(TeachSessionPhase::ready);
    } else {
        phase.set(TeachSessionPhase::reading);
    }
}

} // namespace quillotte
