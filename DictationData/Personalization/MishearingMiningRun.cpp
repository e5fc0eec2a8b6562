/*
 * Mines recent dictations for misheard dictionary terms and offers the results to the
 * personalization store. Data passes through a chain of steps: enabled terms and dictations go to
 * the miner, its candidates are checked against known words and stored rules, and the remaining
 * suggestions are added one by one. An empty step ends the run early with a zeroed outcome, which
 * counts as success. A dry run goes through the same selection but writes nothing.
 */
#include "DictationData/Personalization/MishearingMiningRun.h"

#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"

#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Personalization/MishearingMiner.h"

#include "Platform/Log/Logger.h"

namespace quillotte::MishearingMiningRun {

// The clock is held by reference across the awaits, so it must outlive the task; the other
// arguments are kept by value.
Task<tl::expected<Outcome, AnyError>> run(std::shared_ptr<PersonalizationStore> personalization,
                                          std::shared_ptr<HistoryStore> history, std::string deviceName,
                                          std::int64_t recentDictations, std::int64_t suggestionLimit, bool dryRun,
                                          KnownWordCheck knownWords, const WallClock& clock) {
    Outcome outcome;
    auto terms = co_await personalization->dictionaryTerms();
    if (!terms) co_return tl::unexpected(terms.error());
    std::vector<MishearingMiner::Term> minerTerms;
    // Disabled terms never reach the miner, so no mishearing is proposed for them.
    for (const DictionaryTermRecord& term : *terms)
        if (term.isEnabled) minerTerms.push_back(MishearingMiner::Term{term.term, term.isStarred, term.usageCount});
    if (minerTerms.empty()) co_return outcome;

    auto records = co_await history->recentRecords(recentDictations);
    if (!records) co_return tl::unexpected(records.error());
    std::vector<MishearingMiner::Dictation> dictations;
    for (const DictationRecord& record : *records)
        dictations.push_back(
            MishearingMiner::Dictation{record.identifier, record.rawTranscript,
                                       record.finalText.empty() ? record.insertedText : record.finalText});
    if (dictations.empty()) co_return outcome;

    const std::vector<MishearingMiner::Candidate> candidates = MishearingMiner::mine(minerTerms, dictations);
    if (candidates.empty()) co_return outcome;

    auto vocabulary = MishearingMiner::vocabulary(candidates);
    const std::unordered_set<std::string> known = co_await knownWords(std::move(vocabulary));

    // A null state asks for rules in all states, so ignored and active pairs also count as stored.
    auto rules = co_await personalization->learnedRules(std::nullopt);
    if (!rules) co_return tl::unexpected(rules.error());
    std::unordered_set<MishearingMiner::PairKey> stored;
    // Both sides go through the same normalized key; a raw pair could miss a stored rule that
    // differs only in form.
    for (const LearnedRuleRecord& rule : *rules) stored.insert(MishearingMiner::PairKey::normalized(rule.before, rule.after));
    for (const auto& candidate : candidates)
        if (stored.contains(MishearingMiner::PairKey::normalized(candidate.heard, candidate.meant)))
            ++outcome.alreadyStored;

    const auto suggestions = MishearingMiner::suggestions(candidates, known, stored, suggestionLimit);
    outcome.candidates = static_cast<std::int64_t>(candidates.size());
    outcome.suggested = static_cast<std::int64_t>(suggestions.size());
    // In a dry run the candidate, suggestion and stored counts are filled in, while added and
    // refused stay zero.
    if (!dryRun) {
        for (const auto& suggestion : suggestions) {
            // The clock is read for each suggestion, since awaiting the store between them takes
            // time.
            const Date now =
                Date::fromUnixSeconds(std::chrono::duration<double>(clock.now().time_since_epoch()).count());
            auto added = co_await personalization->addMishearing(suggestion.heard, suggestion.meant,
                                                                 MishearingOrigin::minedFromHistory, deviceName, now);
            // Success alone is not enough, as the store may answer with a rule in another state.
            // Of five suggestions, three answered as suggested, one as active and one with an
            // error give added 3 and refused 2.
            if (added && added->state == LearnedRuleState::suggested) ++outcome.added;
            else ++outcome.refused;
        }
    }
    platform::Logger("Personalization")
        .info("mishearings mined dryRun=%{bool,public}d dictations=%{public}ld candidates=%{public}ld "
              "suggested=%{public}ld added=%{public}ld stored=%{public}ld refused=%{public}ld",
              dryRun, static_cast<std::int64_t>(dictations.size()), outcome.candidates, outcome.suggested,
              outcome.added, outcome.alreadyStored, outcome.refused);
    co_return outcome;
}

} // namespace quillotte::MishearingMiningRun
