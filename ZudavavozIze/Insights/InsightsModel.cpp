/*
 * Drives the Insights figures from one cycle: a read on the work executor replaces `inputs_`, a
 * rebuild computes a snapshot and app rows from it, and both are published back on the main
 * executor. A new goal or typing baseline enters the cycle at the rebuild, without a read.
 * `loadRunning_` keeps reads from overlapping and `readsAgain_` remembers that another was asked
 * for meanwhile. The voice texts, the milestones and the streak warning are all derived from the
 * published snapshot, so they follow the last rebuild and not the last read.
 */
#include "ZudavavozIze/Insights/InsightsModel.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Records/Milestones.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Support/Rounding.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "ZudavavozIze/Voice/YourVoiceGenerator.h"

#include <cassert>

namespace quillotte {

namespace {

// No value stays no value instead of becoming 0; 72.5 becomes 73.
std::optional<std::int64_t> rounded(std::optional<double> value) {
    if (!value) return std::nullopt;
    return roundHalfAwayFromZero(*value);
}

} // namespace

// The constructor is private, which rules out std::make_shared. The model must be owned by a
// shared_ptr, because its tasks start from weak_from_this().
std::shared_ptr<InsightsModel> InsightsModel::make(Services services) {
    return std::shared_ptr<InsightsModel>(new InsightsModel(std::move(services)));
}

InsightsModel::InsightsModel(Services services) : services_(std::move(services)) {
    // Must come before the first call of today(), which calls `now`.
    if (!services_.now) services_.now = [] { return Date::fromUnixSeconds(double(std::time(nullptr))); };
    snapshot.set(InsightsSnapshot::empty(today()));
    typingBaselineWordsPerMinute.set(services_.settings.value(SettingKeys::typingBaseline));
    goal.set(services_.settings.dailyGoal());
}

// The zone is asked for on each call, so the day follows a change of time zone as well as
// midnight.
DayKey InsightsModel::today() const {
    const TimeZone zone = services_.timeZone();
    return DayKey::make(services_.now(), zone, Calendar::gregorian(zone));
}

void InsightsModel::load() {
    // One read at a time (reload queues the next), so an older read never lands over a newer one.
    if (!services_.reading || loadRunning_) return;
    // The weak pointer is passed as an argument and not captured: the closure is a temporary that
    // is gone once this statement ends, while a coroutine's parameters are kept in its frame. If
    // the model has died before the task starts, nothing happens; after that `self` keeps it alive
    // until the read is done.
    spawnDetached(*services_.main, [](std::weak_ptr<InsightsModel> weak) -> Task<void> {
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->loadNow();
    }(weak_from_this()));
}

void InsightsModel::reload() {
    if (loadRunning_) {
        // A flag and not a count: three changes during one read lead to a single further read,
        // which sees them all.
        readsAgain_ = true;
        return;
    }
    load();
}

void InsightsModel::setGoal(const DailyGoal& dailyGoal) {
    // An unchanged goal costs no rebuild. The goal is not stored here, and the next successful
    // read takes the one in the settings again.
    if (dailyGoal == goal.get()) return;
    goal.set(dailyGoal);
    spawnDetached(*services_.main, [](std::weak_ptr<InsightsModel> weak) -> Task<void> {
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->rebuildSnapshot();
    }(weak_from_this()));
}

Task<void> InsightsModel::loadNow() {
    // Checked again because load() only spawns this task: two calls in a row both pass the check
    // there, and the second task ends here. No await lies between the check and setting the flag,
    // so two tasks on the main executor cannot both get through.
    if (!services_.reading || loadRunning_) co_return;
    loadRunning_ = true;
    isLoading.set(true);
    std::weak_ptr<InsightsModel> weak = weak_from_this();
    // Copied on the main executor, so that the closure run on the pool does not touch the model.
    InsightsReading reading = services_.reading;
    const Date now = services_.now();
    // The store reads on its own thread; the summaries are made on the pool.
    auto readIt = [reading, now]() { return reading(now); };
    tl::expected<InsightsInputs, InsightsReadError> read = co_await on(*services_.work, std::move(readIt));
    // The members and observables below belong to the main executor, so nothing of the model is
    // touched before this hop.
    co_await hop(*services_.main);
    auto self = weak.lock();
    if (!self) co_return;
    // Has to be cleared before readAgainIfAsked() on either path below, since load() does nothing
    // while it is set.
    loadRunning_ = false;
    if (!read) {
        log_.error("insights read failed: %{public}s", read.error().description.c_str());
        loadError.set(read.error().description);
        // The dictations read before the corrections failed stay for the next
        // rebuild, beside the corrections last read; the page keeps its figures.
        if (auto& dictations = read.error().dictations) {
            dictations->corrections = inputs_->corrections;
            inputs_ = std::make_shared<const InsightsInputs>(std::move(*dictations));
        }
        isLoading.set(false);
        // Set after a failure too: it says that a first read has ended, and `loadError` tells how.
        hasLoaded.set(true);
        readAgainIfAsked();
        co_return;
    }
    // Replaced as a whole and never changed in place, so a rebuild still computing on the pool
    // keeps the inputs it started with.
    inputs_ = std::make_shared<const InsightsInputs>(std::move(*read));
    goal.set(services_.settings.dailyGoal());
    co_await rebuildSnapshot();
    self = weak.lock();
    if (!self) co_return;
    loadError.set(std::nullopt);
    // Only after the rebuild, because the milestones are taken from the snapshot just published.
    refreshMilestones();
    isLoading.set(false);
    hasLoaded.set(true);
    readAgainIfAsked();
}

void InsightsModel::readAgainIfAsked() {
    if (!readsAgain_) return;
    readsAgain_ = false;
    load();
}

// Copies all it needs while on the main executor and computes from the copies on the pool. The
// inputs are shared and const, so even a long history is not copied.
Task<void> InsightsModel::rebuildSnapshot() {
    std::weak_ptr<InsightsModel> weak = weak_from_this();
    std::shared_ptr<const InsightsInputs> inputs = inputs_;
    const DailyGoal dailyGoal = goal.get();
    const DayKey day = today();
    const std::int64_t baseline = typingBaselineWordsPerMinute.get();
    const TimeZone zone = services_.timeZone();
    struct Built {
        InsightsSnapshot snapshot;
        std::vector<AppUsageRow> rows;
    };
    auto build = [inputs, dailyGoal, day, baseline, zone]() {
        Built b;
        b.snapshot =
            InsightsSnapshot::make(inputs->summaries, inputs->corrections, inputs->texts, dailyGoal, day, baseline,
                                   InsightsSnapshot::heatmapWeeks, Calendar::gregorian(zone), inputs->speakingSeconds);
        // Built without names, since the lookup may only be asked on the main executor; renamed()
        // fills them in after the hop.
        b.rows = AppUsageRow::rows(inputs->summaries, nullptr);
        return b;
    };
    Built built = co_await on(*services_.work, std::move(build));
    co_await hop(*services_.main);
    auto self = weak.lock();
    if (!self) co_return;
    snapshot.set(std::move(built.snapshot));
    // Names are looked up here: their cache belongs to the main thread.
    appRows.set(AppUsageRow::renamed(std::move(built.rows), services_.appName));
}

void InsightsModel::setTypingBaseline(std::int64_t wordsPerMinute) {
    // Set before the task is spawned, because the rebuild reads the baseline from this observable.
    typingBaselineWordsPerMinute.set(wordsPerMinute);
    services_.settings.setValue(wordsPerMinute, SettingKeys::typingBaseline);
    spawnDetached(*services_.main, [](std::weak_ptr<InsightsModel> weak) -> Task<void> {
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->rebuildSnapshot();
    }(weak_from_this()));
}

// Keeps the reached milestones for markMilestonesCelebrated(). When none is pending, the
// observable is left as it is, so a milestone still on show is not taken away by a new read.
void InsightsModel::refreshMilestones() {
    const InsightsFacts& facts = snapshot.get().facts;
    reached_ = facts.reachedMilestones;
    const auto celebrated = Milestones::celebratedKeys(services_.settings.value(SettingKeys::celebratedMilestones));
    if (auto pending = Milestones::pendingCelebration(reached_, celebrated)) pendingMilestone.set(*pending);
}

void InsightsModel::markMilestonesCelebrated() {
    const std::string stored = services_.settings.value(SettingKeys::celebratedMilestones);
    // Passes on all the milestones reached, not just the one shown, so dismissing one settles the
    // others reached by then.
    services_.settings.setValue(Milestones::markCelebrated(reached_, stored), SettingKeys::celebratedMilestones);
    pendingMilestone.set(std::nullopt);
}

bool InsightsModel::isAtRisk() const {
    if (forcedAtRiskForTesting) return true;
    const TimeZone zone = services_.timeZone();
    return snapshot.get().facts.streak.isAtRisk(services_.now(), zone, Calendar::gregorian(zone), eveningHour);
}

VoiceProfile InsightsModel::voiceProfile() const {
    const InsightsSnapshot& s = snapshot.get();
    VoiceProfileInput input;
    input.totalWords = s.totalWords;
    input.totalDictations = s.totalDictations;
    input.currentStreak = s.currentStreak;
    input.medianWordsPerMinute = rounded(s.medianWordsPerMinute);
    input.peakHour = s.peakHour;
    input.peakWeekday = s.peakWeekday;
    input.categoryShares = s.categoryShares;
    input.medianWordsPerDictation = s.medianWordsPerDictation;
    // Words corrected by hand and dictionary fixes count together: 12 and 5 make 17.
    input.fixesMade = s.fixes.wordsCorrected + s.fixes.dictionaryFixes;
    if (s.mostUsedWord) input.mostUsedWord = s.mostUsedWord->word;
    if (s.mostCorrectedWord) input.mostCorrectedWord = s.mostCorrectedWord->word;
    if (!appRows.get().empty()) input.topAppName = appRows.get().front().displayName;
    input.catchphrase = s.catchphrase;
    return VoiceProfile::make(input, {});
}

VoiceSummaryInput InsightsModel::voiceSummaryInput() const {
    const InsightsSnapshot& s = snapshot.get();
    VoiceSummaryInput input;
    for (const AppUsageRow& row : appRows.get()) {
        // Names and counts are added in pairs, so the same index in both lists means the same
        // application, for at most five of them.
        if (input.appNames.size() >= 5) break;
        input.appNames.push_back(row.displayName);
        input.appCounts.push_back(row.dictationCount);
    }
    input.totalWords = s.totalWords;
    // From the snapshot, as every other figure here: after a read that failed
    // half-way the kept dictations are newer than the snapshot.
    input.dictationCount = s.totalDictations;
    input.currentStreak = s.currentStreak;
    input.medianWordsPerMinute = rounded(s.medianWordsPerMinute);
    input.peakHour = s.peakHour;
    if (s.mostUsedWord) input.mostUsedWord = s.mostUsedWord->word;
    if (s.mostCorrectedWord) input.mostCorrectedWord = s.mostCorrectedWord->word;
    return input;
}

Task<void> InsightsModel::writeVoiceSummary() {
    // Below 2000 words, without a generator or while a summary is being written, the call does
    // nothing. The flag is set before the first await, so a second click finds it.
    if (!services_.generator || snapshot.get().totalWords < voiceCardWords || isGeneratingVoiceSummary.get()) co_return;
    isGeneratingVoiceSummary.set(true);
    std::weak_ptr<InsightsModel> weak = weak_from_this();
    std::shared_ptr<YourVoiceGenerator> generator = services_.generator;
    VoiceSummaryInput input = voiceSummaryInput();
    const Date now = services_.now();
    VoiceSummary summary = co_await generator->generate(std::move(input), now);
    co_await hop(*services_.main);
    auto self = weak.lock();
    if (!self) co_return;
    log_.info("summary written, from model %{bool,public}d", summary.isFromModel ? 1 : 0);
    // Published before the flag is cleared, so whoever reacts to the end of the writing already
    // finds the new text.
    voiceSummary.set(std::move(summary));
    isGeneratingVoiceSummary.set(false);
}

void InsightsModel::startWritingVoiceSummary() {
    spawnDetached(*services_.main, [](std::weak_ptr<InsightsModel> weak) -> Task<void> {
        auto self = weak.lock();
        if (!self) co_return;
        co_await self->writeVoiceSummary();
    }(weak_from_this()));
}

std::string InsightsModel::timeSavedExplanation(std::string_view locale) const {
    const InsightsSnapshot& s = snapshot.get();
    const std::int64_t baseline = typingBaselineWordsPerMinute.get();
    // The snapshot's minutes, which the figure of the time saved is made of.
    const std::int64_t typing = s.typingMinutes;
    const std::int64_t speaking = s.speakingMinutes;
    // The words grouped; the minutes in plain digits, as figures worked out ("1250 minutes of typing"). The
    // nouns stay plural also for one.
    return NumberFormat::grouped(s.totalWords, locale) + " words at " + NumberFormat::grouped(baseline, locale) +
           " words a minute is " + std::to_string(typing) + " minutes of typing. You spent " +
           std::to_string(speaking) + " minutes speaking.";
}

std::string InsightsModel::privacyLine() const {
    // "Stay on this computer" would be untrue while sync copies the history
    // to a cloud account: the line then says what leaves.
    if (services_.whatLeaves)
        if (auto leaves = services_.whatLeaves()) return *leaves;
    // Reached when no `whatLeaves` was given or when it reports nothing.
    return "Your dictations stay on this computer.";
}

} // namespace quillotte
