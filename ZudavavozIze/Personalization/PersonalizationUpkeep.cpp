/*
 * Runs three maintenance jobs on the learned data. Pruning has no pacing and goes through the
 * rules whenever it is called. The speaker profile and the mining of mishearings compare the
 * current dictation count with a mark in the settings through isDue(), do their work, and then
 * move the mark to that count. A missing store ends a job early without an error.
 */
#include "ZudavavozIze/Personalization/PersonalizationUpkeep.h"

#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Personalization/PersonalizationLimits.h"
#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Personalization/SpeakerProfileBuilder.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/MishearingMiningRun.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <map>

namespace quillotte {

namespace {

constexpr std::int64_t summaryLimit = 5000;

// Whether a job paced by `key`, last run at `last` stored dictations, is due
// at `count`. The mark is an absolute count: once history was deleted below
// it, it starts again from the current count and the job runs now. Left at
// the old mark, the job would wait for as many dictations as were deleted,
// keeping a profile made from deleted history all that time.
bool isDue(const SettingsStore& store, const SettingKey<std::int64_t>& key, std::int64_t count, std::int64_t last,
           std::int64_t interval) {
    // With an interval of 10 and a mark of 40, a count of 49 is not due and 50 is. A count of 12
    // lies below the mark, so the mark becomes 12 and the job is due at once.
    if (count < last) {
        store.setValue(count, key);
        return true;
    }
    return count - last >= interval;
}

} // namespace

PersonalizationUpkeep::PersonalizationUpkeep(Services services) : s_(std::move(services)) {}

Date PersonalizationUpkeep::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(s_.wallClock.now().time_since_epoch()).count());
}

Task<void> PersonalizationUpkeep::pruneMalformedEvidence() {
    auto store = s_.personalizationStore;
    if (!store) co_return;
    auto rules = co_await store->learnedRules(std::nullopt);
    if (!rules) co_return;
    long pruned = 0;
    for (const auto& rule : *rules) {
        // A rule that has a state is kept whatever its text. Evidence without one is deleted
        // unless its pair is worth learning.
        if (rule.state || RulePromotion::isWorthLearning(rule.before, rule.after)) continue;
        auto deleted = co_await store->deleteLearnedRule(rule.identifier);
        // A failed deletion is left out of the total and does not stop the loop; the row is met
        // again on the next run.
        if (deleted) ++pruned;
    }
    if (pruned > 0) log_.notice("pruned %{public}ld malformed evidence rows", pruned);
}

Task<bool> PersonalizationUpkeep::rebuildSpeakerProfileIfNeeded() {
    auto history = s_.historyStore;
    auto store = s_.personalizationStore;
    if (!history || !store) co_return false;
    auto counted = co_await history->dictationCount();
    const std::int64_t count = counted ? *counted : 0;
    const SettingsStore& settings = s_.settings.store();
    const std::int64_t last = settings.value(PersonalizationSettingKeys::sessionsSinceSpeakerProfile);
    auto profile = co_await store->speakerProfile();
    const std::string text = profile && *profile ? (*profile)->text : std::string();
    // A stored profile whose text still contains this heading is rebuilt without waiting for the
    // interval.
    const bool listsMishearings = text.find("Known mishearings") != std::string::npos;
    // isDue() has to stand first because it may also lower the mark. With the order swapped, &&
    // would skip it for a profile that lists mishearings.
    if (!isDue(settings, PersonalizationSettingKeys::sessionsSinceSpeakerProfile, count, last,
               speakerProfileInterval) &&
        !listsMishearings)
        co_return false;

    auto summaries = co_await history->recentDictationStats(summaryLimit);
    auto spans = co_await history->correctionsSince(std::nullopt);
    SpeakerAggregates aggregates;
    // A failed read counts as an empty one: the session and correction counts are then 0.
    std::vector<SessionSummary> read = summaries ? std::move(*summaries) : std::vector<SessionSummary>{};
    aggregates.medianWordsPerMinute = Statistics::medianWordsPerMinute(read, 30);
    aggregates.sessionCount = static_cast<std::int64_t>(read.size());
    for (const auto& summary : read)
        if (summary.wasCorrected) ++aggregates.correctionCount;
    // Counts removed fillers by lowercased word, so "Um" and "um" taken out once each give "um" a
    // count of 2. The map keeps them in key order, so the same history yields the same list.
    std::map<std::string, std::int64_t> fillers;
    if (spans)
        for (const auto& span : *spans) {
            if (span.kind != CorrectionKind::fillerRemoval) continue;
            for (const auto& word : WordTokenizer::tokenize(span.before).words) {
                std::string lower = lowercased(word);
                if (!lower.empty()) ++fillers[lower];
            }
        }
    for (const auto& [word, occurrences] : fillers) aggregates.fillerHabits.push_back({word, occurrences});

    const SpeakerProfileBlock block =
        SpeakerProfileBuilder::build(aggregates, PersonalizationLimits::speakerProfileTokenLimit);
    // An empty block leaves the stored profile in place and does not raise the mark, so a job due
    // by its interval is still due at the next call.
    if (block.text.empty()) co_return false;
    auto saved = co_await store->saveSpeakerProfile(block, s_.deviceName, now());
    (void)saved;
    // Stores the count read at the start, not a fresh one, so dictations added during the rebuild
    // count towards the next interval.
    settings.setValue(count, PersonalizationSettingKeys::sessionsSinceSpeakerProfile);
    log_.notice("speaker profile rebuilt tokens=%{public}ld sessions=%{public}ld",
                static_cast<long>(block.estimatedTokens), static_cast<long>(count));
    co_return true;
}

Task<void> PersonalizationUpkeep::mineMishearingsIfNeeded(bool force, MishearingMiningRun::KnownWordCheck known) {
    auto history = s_.historyStore;
    auto store = s_.personalizationStore;
    if (!history || !store) co_return;
    // Checked before `force` is looked at, so even a forced run does not mine while learning from
    // edits is switched off.
    if (!s_.settings.store().value(SettingKeys::learnFromMyEdits)) co_return;
    auto counted = co_await history->dictationCount();
    const std::int64_t count = counted ? *counted : 0;
    const SettingsStore& settings = s_.settings.store();
    const std::int64_t last = settings.value(PersonalizationSettingKeys::sessionsSinceMishearingMining);
    if (!isDue(settings, PersonalizationSettingKeys::sessionsSinceMishearingMining, count, last, miningInterval) &&
        !force)
        co_return;
    auto outcome = co_await MishearingMiningRun::run(
        store, history, s_.deviceName, PersonalizationLimits::miningHistoryLimit,
        PersonalizationLimits::miningSuggestionLimit, false, std::move(known), s_.wallClock);
    // A forced run moves the mark too, which puts the next paced run a full interval away.
    settings.setValue(count, PersonalizationSettingKeys::sessionsSinceMishearingMining);
    if (outcome)
        log_.info("mishearings mined candidates=%{public}ld added=%{public}ld stored=%{public}ld",
                  static_cast<long>(outcome->candidates), static_cast<long>(outcome->added),
                  static_cast<long>(outcome->alreadyStored));
}

} // namespace quillotte
