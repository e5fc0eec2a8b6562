/*
 * Runs the teaching course: picks the sentences of a set, records them through a controller and
 * moves the page on when the set ends. A start passes the preflight gate, which may hold it until
 * startHeldSet(), and then reaches beginRecording(). finishTheSet() and closeSession() end the
 * controller in a detached coroutine that afterwards reloads the takes. Flow, path and map are
 * fields read with get() and replaced with set(), so a change is made on a copy and stored.
 * Progress and unlocking are worked out on each call from the loaded takes and the level plan.
 */
#include "ZudavavozIze/Voice/MacTeachModel.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceSetPlan.h"
#include "ZudavavozIze/Voice/UnavailableMapWriter.h"

#include <algorithm>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

std::vector<std::string> prompts() { return {ownWordsPrompts.begin(), ownWordsPrompts.end()}; }

// Counts the sentences that have a latest take, whatever the outcome of that take.
bool isDone(const TeachPathState& path, std::int64_t level) {
    return static_cast<std::int64_t>(path.latestTakes(level).size()) >= VoiceSets::sentencesPerLevel;
}
} // namespace

// Five levels make a chapter, held within 1 to 12. Level 5 gives 4 / 5 + 1 = 1, level 6 gives 2,
// level 55 gives 11, and 56 and above give 12. Levels of 0 and below give 1.
std::int64_t teachChapterOf(std::int64_t level) {
    const std::int64_t n = level - 1;
    if (n >= 55) return 12;
    if (n < -4) return 1;
    return n / 5 + 1;
}

std::shared_ptr<MacTeachModel> MacTeachModel::make(Environment environment, std::optional<VoiceSets> sets) {
    return std::shared_ptr<MacTeachModel>(new MacTeachModel(std::move(environment), std::move(sets)));
}

MacTeachModel::MacTeachModel(Environment environment, std::optional<VoiceSets> sets)
    : env_(std::move(environment)), sets_(std::move(sets)) {
    // Without sets the plan stays empty and hasSentences() is false for every level, so methods
    // that must still answer then test sets_ themselves.
    if (sets_) plan_ = VoiceSetPlan::levels(*sets_, prompts(), {}, {});
}

bool MacTeachModel::hasSentences(std::int64_t level) const {
    return std::any_of(plan_.begin(), plan_.end(),
                       [level](const VoiceLevel& l) { return l.number == level && !l.sentences.empty(); });
}

std::optional<std::int64_t> MacTeachModel::nextLevelWithSentences(std::int64_t level) const {
    // A level below 0 starts the search at 1; the level passed in is itself never the answer.
    for (std::int64_t n = std::max<std::int64_t>(level + 1, 1); n <= lastLevel; ++n)
        if (hasSentences(n)) return n;
    return std::nullopt;
}

// Levels without sentences do not count against the course, so this is also true when no level has
// any.
bool MacTeachModel::isCourseDone() const {
    for (std::int64_t n = 1; n <= lastLevel; ++n)
        if (hasSentences(n) && !isDone(path.get(), n)) return false;
    return true;
}

// Levels without sentences here are passed over: counted as open gaps, a
// level after them would never unlock and the course would stop there.
bool MacTeachModel::isUnlocked(std::int64_t level) const {
    if (!sets_) return path.get().isUnlocked(level);
    if (!hasSentences(level)) return false;
    // Only the nearest earlier level with sentences decides: if 7 has none, level 8 asks whether 6
    // is done. When there is no such level the loop ends without refusing.
    for (std::int64_t n = level - 1; n >= 1; --n) {
        if (!hasSentences(n)) continue;
        if (!isDone(path.get(), n)) return false;
        break;
    }
    if (level <= 40) return true;
    // From level 41 on, each level from 1 to 40 that has sentences must be done as well, not just
    // the nearest one.
    for (std::int64_t n = 1; n <= 40; ++n)
        if (hasSentences(n) && !isDone(path.get(), n)) return false;
    return true;
}

// Answers true when the start was put aside, and the caller must then return without changing
// anything. One start is kept, so a newer one replaces it.
bool MacTeachModel::holdsForPreflight(HeldStart start) {
    if (!preflight.get().shouldShow(showsPreflight.get())) return false;
    heldStart.set(std::move(start));
    return true;
}

void MacTeachModel::startShortSet(bool hearsFirst) {
    if (holdsForPreflight(HeldStart::shortSet(hearsFirst))) return;
    // Set before beginRecording(), which reads it to tell the controller which set it records.
    sessionSet.set(TeachSet::shortSet());
    std::vector<VoiceSentence> sentences = sets_ ? sets_->shortSet : std::vector<VoiceSentence>{};
    beginRecording(std::make_shared<TeachSession>(std::move(sentences), 0, hearsFirst));
}

void MacTeachModel::startLevel(std::int64_t level, bool hearsFirst) {
    // Refused before the preflight gate: held, it would show the preflight
    // screen for a start that then does nothing.
    if (!sets_) return;
    const auto planned =
        std::find_if(plan_.begin(), plan_.end(), [&](const VoiceLevel& l) { return l.number == level; });
    // A level the plan does not hold starts nothing and changes nothing.
    if (planned == plan_.end()) return;
    // A level with nothing to read opens no session, which would be a page
    // with nothing to record: past the last level with sentences the
    // course is done, else the page says where it goes on.
    if (planned->sentences.empty()) {
        if (isCourseDone()) {
            TeachFlow next = flow.get();
            next.page = TeachPage::allDoneSplash();
            flow.set(next);
        } else {
            const std::optional<std::int64_t> after = nextLevelWithSentences(level);
            problem.set(after ? TeachStrings::format(Key::levelHasNoSentences, {level, *after})
                              : TeachStrings::format(Key::levelHasNoSentencesLast, {level}));
        }
        return;
    }
    if (holdsForPreflight(HeldStart::level(level, hearsFirst))) return;
    sessionSet.set(TeachSet::level(level));
    // The session page shows only once a controller records: without one
    // the page stays where it is and says why.
    TeachFlow next = flow.get();
    // The flow is stored before beginRecording(), which takes a fresh copy to change the page.
    // Storing this copy afterwards would undo that change.
    next.currentLevel = level;
    flow.set(next);
    // When firstOpenSentence() has no value, the level is read again from sentence 0.
    const std::int64_t start = path.get().firstOpenSentence(level).value_or(0);
    beginRecording(std::make_shared<TeachSession>(planned->sentences, start, hearsFirst,
                                                  TeachLevelPlace{level, teachChapterOf(level)}));
}

// Repeats the start that holdsForPreflight() put aside, through the same public method, so a level
// is checked against the plan again.
void MacTeachModel::startHeldSet() {
    const std::optional<HeldStart> held = heldStart.get();
    if (!held) return;
    heldStart.set(std::nullopt);
    TeachPreflightGate gate = preflight.get();
    // The gate is marked and stored before the start is repeated, so that holdsForPreflight() sees
    // the preflight as shown and does not hold the same start again.
    gate.markShown();
    preflight.set(gate);
    if (const auto* level = std::get_if<HeldStart::Level>(&held->value))
        startLevel(level->level, level->hearsFirst);
    else
        startShortSet(std::get<HeldStart::Short>(held->value).hearsFirst);
}

// Expects sessionSet to name the set that the session belongs to. The store is checked before the
// taker, so with both missing the store's reason is the one shown.
void MacTeachModel::beginRecording(std::shared_ptr<TeachSession> session) {
    // A start that cannot record says why rather than do nothing.
    if (!store) {
        problem.set(missingStoreReason.empty() ? TeachStrings::text(Key::sessionFailed) : missingStoreReason);
        return;
    }
    if (!taker) {
        problem.set(missingTakerReason.empty() ? TeachStrings::text(Key::sessionFailed) : missingTakerReason);
        return;
    }
    // An earlier message goes away only once both the store and the taker are there.
    problem.set(std::nullopt);
    recording.set(TeachRecordingController::make(std::move(session), sessionSet.get(), taker, store,
                                                 {env_.main, env_.now}));
    // The page changes after the controller is in place, so the session page does not come up
    // without one.
    if (!flow.get().page.is<TeachPage::Session>()) {
        TeachFlow next = flow.get();
        next.page = TeachPage::session();
        flow.set(next);
    }
}

void MacTeachModel::finishTheSet() {
    const std::shared_ptr<TeachRecordingController> controller = recording.get();
    // The flag turns away a second call while the controller is still ending; finishing() clears
    // it afterwards.
    if (!controller || isFinishingTheSet.get()) return;
    isFinishingTheSet.set(true);
    // Past the last sentence the session goes into its reading phase.
    controller->sharedSession()->advance();
    spawnDetached(env_.main, finishing(weak_from_this(), controller));
}

// Keeps the controller alive through the wait but holds the model only weakly, so a model dropped
// meanwhile is not touched.
Task<void> MacTeachModel::finishing(std::weak_ptr<MacTeachModel> weak,
                                    std::shared_ptr<TeachRecordingController> controller) {
    co_await controller->end();
    const std::shared_ptr<MacTeachModel> self = weak.lock();
    if (!self) co_return;
    self->isFinishingTheSet.set(false);
    // During the wait closeSession() may have cleared the controller, or another set may have
    // begun. Completing would then end the wrong set and change its page, so only the takes are
    // reloaded.
    if (self->recording.get() == controller)
        self->completeSet();
    else
        self->reloadPath();
}

void MacTeachModel::completeSet() {
    // Comes first so that the pages and the unlocking below already count the takes just recorded.
    reloadPath();
    recording.set(nullptr);
    // A level shows its moment, and celebrating() moves on from there. The short set goes straight
    // to its map, or to the front page when no map could be built.
    if (const auto* level = sessionSet.get().getIf<TeachSet::Level>()) {
        const std::int64_t n = level->number;
        TeachFlow next = flow.get();
        next.currentLevel = n;
        next.page = TeachPage::levelMoment(n);
        flow.set(next);
        auto celebration = LevelMoment::make(env_.clock);
        moment.set(celebration);
        spawnDetached(env_.main, celebrating(weak_from_this(), celebration));
        return;
    }
    refreshMap();
    TeachFlow next = flow.get();
    next.page = mapModel.get() ? TeachPage::map() : TeachPage::front();
    flow.set(next);
}

Task<void> MacTeachModel::celebrating(std::weak_ptr<MacTeachModel> weak, std::shared_ptr<LevelMoment> moment) {
    co_await moment->play(false);
    const std::shared_ptr<MacTeachModel> self = weak.lock();
    if (!self) co_return;
    const auto* shown = self->flow.get().page.getIf<TeachPage::LevelMoment>();
    // If the page changed while the moment played, it is left as it is.
    if (!shown) co_return;
    // The pointer shown refers into the stored flow, so it is used only until the set() below
    // replaces that value.
    TeachFlow next = self->flow.get();
    // A card after the last level with sentences here would offer a level
    // that has none: the course ends there.
    next.page =
        self->nextLevelWithSentences(shown->level) ? TeachPage::levelCard(shown->level) : TeachPage::allDoneSplash();
    self->flow.set(next);
}

// Leaves the page at once and lets the controller end in the background. Clearing recording first
// also makes a finishing() still under way take its reload branch, so it does not move the page
// again.
void MacTeachModel::closeSession() {
    const std::shared_ptr<TeachRecordingController> controller = recording.get();
    recording.set(nullptr);
    const bool wasShortSet = sessionSet.get().is<TeachSet::Short>();
    TeachFlow next = flow.get();
    next.page = wasShortSet ? TeachPage::front() : TeachPage::path();
    flow.set(next);
    spawnDetached(env_.main, closing(weak_from_this(), controller, wasShortSet));
}

// The kind of set is passed in because sessionSet may name a different set by the time the
// controller has ended. A null controller skips the wait, and the takes are reloaded all the same.
Task<void> MacTeachModel::closing(std::weak_ptr<MacTeachModel> weak,
                                  std::shared_ptr<TeachRecordingController> controller, bool wasShortSet) {
    if (controller) co_await controller->end();
    const std::shared_ptr<MacTeachModel> self = weak.lock();
    if (!self) co_return;
    self->reloadPath();
    if (wasShortSet) self->refreshMap();
}

// Without a store the path keeps the takes it has. Otherwise it is replaced by the takes of the
// short set and of levels 1 to lastLevel.
void MacTeachModel::reloadPath() {
    if (!store) return;
    std::vector<TeachTake> takes = store->loadTakes(TeachSet::shortSet());
    for (std::int64_t level = 1; level <= lastLevel; ++level) {
        std::vector<TeachTake> more = store->loadTakes(TeachSet::level(level));
        takes.insert(takes.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    // The takes arrive set by set, so they are put in order of recording across all sets; those
    // with equal times keep the order they were loaded in.
    std::stable_sort(takes.begin(), takes.end(), [](const TeachTake& a, const TeachTake& b) {
        return a.recordedAt.secondsSinceReferenceDate < b.recordedAt.secondsSinceReferenceDate;
    });
    path.set(TeachPathState{std::move(takes)});
}

void MacTeachModel::refreshMap() {
    if (!store) {
        shortMap.set(std::nullopt);
        mapModel.set(nullptr);
        return;
    }
    const std::vector<VoiceSentence> sentences = sets_ ? sets_->shortSet : std::vector<VoiceSentence>{};
    std::optional<ShortSetMap> map = ShortSetMap::build(store->loadTakes(TeachSet::shortSet()), sentences);
    // Both fields are cleared together, so a map from earlier takes does not stay behind when none
    // can be built now.
    if (!map) {
        shortMap.set(std::nullopt);
        mapModel.set(nullptr);
        return;
    }
    shortMap.set(map);
    std::shared_ptr<SoundMapWriter> writer = mapWriter;
    // Gives the map model a writer object even when mapWriter is not set.
    if (!writer) writer = std::make_shared<UnavailableMapWriter>();
    SoundMapModel::Inputs inputs{map->map, currentLevel(), map->takenOn, coveredSounds(), false};
    std::shared_ptr<SoundMapModel> model = SoundMapModel::make(mapModel.get(), std::move(inputs), std::move(writer));
    model->markKnown(knownWords.get(), knownPairs.get());
    mapModel.set(model);
}

void MacTeachModel::openMap() {
    // Reuses a map already held. If there is still none after building, the page stays where it
    // is.
    if (!mapModel.get()) refreshMap();
    if (!mapModel.get()) return;
    TeachFlow next = flow.get();
    next.page = TeachPage::map();
    flow.set(next);
}

void MacTeachModel::continueFromLevelCard(bool hearsFirst) {
    const auto* card = flow.get().page.getIf<TeachPage::LevelCard>();
    if (!card) return;
    moment.set(nullptr);
    // The next level with sentences here: one without would start nothing.
    const std::optional<std::int64_t> level = nextLevelWithSentences(card->level);
    // The card pointer refers into the stored flow, so its level is read before flow.set()
    // replaces the page.
    TeachFlow next = flow.get();
    if (!level) {
        next.page = TeachPage::allDoneSplash();
        flow.set(next);
        return;
    }
    // Set here as well as in startLevel(), which may hold the start for the preflight before it
    // gets that far.
    next.currentLevel = *level;
    flow.set(next);
    startLevel(*level, hearsFirst);
}

void MacTeachModel::leaveLevelCard() {
    // Cleared even when the page is no longer a level card.
    moment.set(nullptr);
    const auto* card = flow.get().page.getIf<TeachPage::LevelCard>();
    if (!card) return;
    TeachFlow next = flow.get();
    // The level the course goes on with here, past those without sentences.
    next.currentLevel = nextLevelWithSentences(card->level).value_or(lastLevel);
    next.page = TeachPage::path();
    flow.set(next);
}

std::vector<PathLevel> MacTeachModel::pathLevels() const {
    std::vector<PathLevel> levels;
    levels.reserve(lastLevel);
    for (std::int64_t n = 1; n <= lastLevel; ++n) levels.push_back(pathLevel(n));
    return levels;
}

PathLevel MacTeachModel::pathLevel(std::int64_t n) const {
    const TeachPathState& state = path.get();
    PathLevel level;
    level.number = n;
    level.chapter = std::clamp<std::int64_t>((n - 1) / 5 + 1, 1, 12);
    const auto latest = state.latestTakes(n);
    for (std::int64_t i = 0; i < VoiceSets::sentencesPerLevel; ++i) {
        // The first value runs through 0.4, 0.7 and 1.0 as i goes 0, 1, 2, and then repeats. The
        // outcome stays empty for a sentence without a take.
        LevelTileStroke stroke{double(i % 3) * 0.3 + 0.4, std::nullopt};
        if (const auto it = latest.find(i); it != latest.end()) stroke.outcome = it->second.outcome;
        level.strokes.push_back(stroke);
    }
    // A full set of takes makes the tile done without asking isUnlocked(), so a finished level
    // does not fall back to locked.
    if (static_cast<std::int64_t>(latest.size()) >= VoiceSets::sentencesPerLevel)
        level.state = TileState::done;
    else
        level.state = isUnlocked(n) ? TileState::current : TileState::locked;
    // Only the first level of a chapter carries the band title: chapter 3 has it at level (3 - 1)
    // * 5 + 1 = 11.
    if (n == (level.chapter - 1) * 5 + 1) {
        const std::string name(teachChapterNames[static_cast<std::size_t>(level.chapter - 1)]);
        bool chapterHasSentences = false;
        const auto range = VoiceSetPlan::levelsInChapter(level.chapter);
        for (std::int64_t l = range.first; l <= range.last; ++l) chapterHasSentences |= hasSentences(l);
        // Without sets the ordinary title is used, since an empty plan says nothing about the
        // chapter.
        level.bandTitle = TeachStrings::fill(chapterHasSentences || !sets_ ? Key::pathBand : Key::pathBandNoSentences,
                                             {level.chapter, name});
    }
    level.bandIsDone = state.isChapterDone(level.chapter);
    level.isPassedOver = sets_ && !hasSentences(n);
    level.isWrittenFromMisses = VoiceSetPlan::isAdaptiveChapter(level.chapter) || n == lastLevel;
    return level;
}

// A level without sentences here can never be done, so it is not the one at hand.
std::int64_t MacTeachModel::currentLevel() const {
    // Without sets each level counts, as hasSentences() would refuse them all. Once nothing is
    // left to do, the answer is lastLevel.
    for (std::int64_t n = 1; n <= lastLevel; ++n)
        if ((hasSentences(n) || !sets_) && !isDone(path.get(), n)) return n;
    return lastLevel;
}

// Counts a sentence once it has a take, whatever the outcome, where recordedSentences() adds up
// keptTakes().
std::int64_t MacTeachModel::answeredSentences() const {
    std::int64_t total = 0;
    for (std::int64_t n = 1; n <= lastLevel; ++n) total += static_cast<std::int64_t>(path.get().latestTakes(n).size());
    return total;
}

std::int64_t MacTeachModel::recordedSentences() const {
    std::int64_t total = 0;
    for (std::int64_t n = 1; n <= lastLevel; ++n) total += path.get().keptTakes(n);
    return total;
}

std::int64_t MacTeachModel::sentenceTotal() const {
    if (!sets_) return VoiceSets::deepSetSize;
    std::int64_t total = 0;
    for (const VoiceLevel& level : plan_)
        if (level.number >= 1 && level.number <= lastLevel) total += static_cast<std::int64_t>(level.sentences.size());
    return total;
}

TeachCourseSize MacTeachModel::courseSize() const {
    if (!sets_) return {VoiceSets::deepSetSize, lastLevel, true};
    TeachCourseSize course{sentenceTotal(), 0, false};
    for (std::int64_t n = 1; n <= lastLevel; ++n) {
        if (!hasSentences(n)) continue;
        ++course.levels;
        // Chapters 9 to 11 are levels 41 to 55; one level with sentences among them is enough.
        if (teachChapterOf(n) >= 9 && teachChapterOf(n) <= 11) course.adaptiveChaptersHaveSentences = true;
    }
    return course;
}

// With sets, 0 means that no level has sentences.
std::int64_t MacTeachModel::lastLevelWithSentences() const {
    if (!sets_) return lastLevel;
    for (std::int64_t n = lastLevel; n >= 1; --n)
        if (hasSentences(n)) return n;
    return 0;
}

SoundCoverage MacTeachModel::coverage() const {
    return SoundCoverage(path.get().takes, sets_ ? sets_->sentencesByID() : SentencesByID{});
}

std::int64_t MacTeachModel::coveredSounds() const { return coverage().coveredCount(); }

std::int64_t MacTeachModel::recordedMinutes() const {
    double seconds = 0;
    // Repeated takes count too. Durations are summed before the division, so short takes add up,
    // and the rest is cut off: 119 seconds give 1 minute.
    for (const TeachTake& take : path.get().takes) seconds += take.duration;
    return static_cast<std::int64_t>(seconds / 60);
}

VoiceScore MacTeachModel::score(std::int64_t words, std::int64_t pairs, const std::string& firstName) const {
    return VoiceScore::current(path.get(), coverage(), words, pairs, firstName);
}

// Compares the words missed in the takes of level 0, read from the short set, with those missed in
// levels 56 to 59. A positive result means fewer misses: 9 before and 4 after give 5. Zero can
// mean no change, but is also the answer without sets or when either map cannot be built.
std::int64_t MacTeachModel::measuredChange() const {
    if (!sets_) return 0;
    std::vector<TeachTake> first;
    std::vector<TeachTake> second;
    for (const TeachTake& take : path.get().takes) {
        if (take.level == 0) first.push_back(take);
        if (take.level >= 56 && take.level <= 59) second.push_back(take);
    }
    // Gathers the sentences of the same four levels as the second group of takes, so the map is
    // built from takes and sentences that belong together.
    std::vector<VoiceSentence> again;
    for (const VoiceLevel& level : plan_)
        if (level.number >= 56 && level.number <= 59)
            again.insert(again.end(), level.sentences.begin(), level.sentences.end());
    const std::optional<ShortSetMap> before = ShortSetMap::build(first, sets_->shortSet);
    const std::optional<ShortSetMap> after = ShortSetMap::build(second, again);
    if (!before || !after) return 0;
    return before->map.wordsMissed() - after->map.wordsMissed();
}

} // namespace quillotte
