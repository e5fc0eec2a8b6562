/*
 * Runs a clean-up engine over a list of fixtures and measures how close its answers come to the
 * expected texts. The run loop times each call and passes the answer or failure to score, which
 * compares it with the fixture and yields one outcome. The report keeps these outcomes in fixture
 * order and recomputes its figures from them on each request, so nothing has to be updated when an
 * outcome is added. The summary gathers the figures as text.
 */
#include "DictationCleanup/ModelCleanup/CleanupBenchmark.h"

#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/Passes/RestartDetection.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/Trimming.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace quillotte {
namespace {

// Signed, so that the subtraction in score can go below zero before it is clamped.
std::int64_t fillerCount(std::string_view text) {
    return static_cast<std::int64_t>(RestartDetection::fillerIndices(CleanupText::words(text)).size());
}

// Whole tokens, not substrings, as a plainly wrong score: "12" turned into "2012" would count as kept.
bool allContained(const std::vector<std::string>& tokens, std::string_view output) {
    // An empty token list passes, so a fixture without numbers or names counts as intact once
    // there is an answer.
    return std::all_of(tokens.begin(), tokens.end(),
                       [output](const std::string& token) { return CleanupPostChecks::containsToken(output, token); });
}

std::string comparable(std::string_view text) { return trimmingWhiteSpaceAndNewlines(CleanupText::normalizeSpacing(text)); }

} // namespace

CleanupBenchmarkOutcome CleanupBenchmark::score(const CleanupFixture& fixture, const std::optional<std::string>& output,
                                                const std::optional<CleanupFailure>& failure, Duration latency) {
    CleanupBenchmarkOutcome outcome;
    outcome.fixtureID = fixture.id;
    outcome.category = fixture.category;
    outcome.output = output;
    outcome.failure = failure;
    outcome.latency = latency;
    outcome.fillersPresent = fillerCount(fixture.raw);
    // What is set above also holds for a failed case; the remaining scores keep their defaults of
    // false and zero. Its fillers therefore count as present but not removed.
    if (!output) return outcome;
    // Both sides go through the same spacing clean-up, so differences that it evens out do not
    // spoil a match.
    outcome.isExactMatch = comparable(*output) == comparable(fixture.expected);
    const std::vector<std::string> expectedWords = CleanupText::contentWords(fixture.expected);
    // As sets, repeated words count once. If the answer keeps two of three distinct expected
    // words, the overlap is 0.67; extra words in the answer do not lower it.
    const std::set<std::string> expected(expectedWords.begin(), expectedWords.end());
    // Avoids dividing by zero; here only an entirely empty answer gets the full mark.
    if (expected.empty()) {
        outcome.meaningOverlap = output->empty() ? 1.0 : 0.0;
    } else {
        const std::vector<std::string> outputWords = CleanupText::contentWords(*output);
        const std::set<std::string> answered(outputWords.begin(), outputWords.end());
        std::size_t shared = 0;
        for (const std::string& word : expected) shared += answered.contains(word) ? 1 : 0;
        outcome.meaningOverlap = static_cast<double>(shared) / static_cast<double>(expected.size());
    }
    outcome.numbersIntact = allContained(CleanupText::numberTokens(fixture.expected), *output);
    outcome.namesIntact = allContained(CleanupText::requiredTokens(fixture.expected), *output);
    // An answer with more fillers than the input, say three against two, scores 0 and not -1.
    outcome.fillersRemoved = std::max<std::int64_t>(outcome.fillersPresent - fillerCount(*output), 0);
    return outcome;
}

// The engine and fixtures are taken by value, so the coroutine keeps them alive while suspended.
// The clock is a plain pointer and must outlive the task; neither pointer may be null.
Task<CleanupBenchmarkReport> CleanupBenchmark::run(std::shared_ptr<CleanupEngine> engine,
                                                   std::vector<CleanupFixture> fixtures, std::int64_t tokenBudget,
                                                   ContinuousClock* clock) {
    CleanupBenchmarkReport report;
    report.engineIdentifier = engine->identifier();
    for (const CleanupFixture& fixture : fixtures) {
        CleanupContext context;
        context.appCategory = fixture.profile;
        context.dictionaryTerms = fixture.dictionaryTerms;
        context.tokenBudget = tokenBudget;
        context.addsPunctuation = true;
        context.questionMarkRule = QuestionMarkRule::openingWord;
        const Instant start = clock->now();
        // Awaited inside the loop, so the next case starts only after this one ends and the
        // latencies do not overlap. Failed calls are timed as well.
        tl::expected<std::string, CleanupFailure> cleaned = co_await engine->cleanUp(fixture.raw, context);
        const Duration latency = clock->now() - start;
        std::optional<std::string> output;
        std::optional<CleanupFailure> failure;
        // Exactly one of the two is set, which keeps the accepted count and the rejection counts
        // complementary.
        if (cleaned) {
            output = std::move(*cleaned);
        } else {
            failure = std::move(cleaned.error());
        }
        report.outcomes.push_back(score(fixture, output, failure, latency));
    }
    co_return report;
}

std::size_t CleanupBenchmarkReport::acceptedCount() const {
    return static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.wasAccepted(); }));
}
std::size_t CleanupBenchmarkReport::exactMatchCount() const {
    return static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.isExactMatch; }));
}
// Failed cases stay false and so are not counted, though the summary divides by all fixtures.
std::size_t CleanupBenchmarkReport::numbersIntactCount() const {
    return static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.numbersIntact; }));
}
std::size_t CleanupBenchmarkReport::namesIntactCount() const {
    return static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.namesIntact; }));
}
std::int64_t CleanupBenchmarkReport::fillersPresentTotal() const {
    std::int64_t total = 0;
    for (const auto& o : outcomes) total += o.fillersPresent;
    return total;
}
std::int64_t CleanupBenchmarkReport::fillersRemovedTotal() const {
    std::int64_t total = 0;
    for (const auto& o : outcomes) total += o.fillersRemoved;
    return total;
}

// Unlike the counts, this leaves failures out: overlaps of 1.0 and 0.5 beside one failed case give
// 0.75, not 0.5.
double CleanupBenchmarkReport::meanMeaningOverlap() const {
    double sum = 0;
    std::size_t accepted = 0;
    for (const auto& o : outcomes) {
        if (!o.wasAccepted()) continue;
        sum += o.meaningOverlap;
        ++accepted;
    }
    return accepted == 0 ? 0.0 : sum / static_cast<double>(accepted);
}

Duration CleanupBenchmarkReport::medianLatency() const {
    if (outcomes.empty()) return Duration{};
    // Sorting a copy leaves the outcomes in case order. Latencies of 10, 20, 30 and 40 ms give 30,
    // and failed cases take part.
    std::vector<Duration> latencies;
    for (const auto& o : outcomes) latencies.push_back(o.latency);
    std::sort(latencies.begin(), latencies.end());
    return latencies[latencies.size() / 2];
}

std::string CleanupBenchmarkReport::rejectionLabel(const CleanupFailure& failure) {
    // A post-check rejection is labelled by its specific reason, so that different rejections are
    // counted apart.
    if (const auto* rejected = failure.getIf<CleanupFailure::PostCheckRejected>())
        return "postCheck." + std::string(rawValue(rejected->rejection));
    if (const auto* other = failure.getIf<CleanupFailure::Other>()) return other->code;
    return std::string(caseName(failure));
}

// The ordered map lists the labels alphabetically, which keeps the summary's last line comparable
// between runs.
std::map<std::string, std::int64_t> CleanupBenchmarkReport::rejectionCounts() const {
    std::map<std::string, std::int64_t> counts;
    for (const auto& o : outcomes)
        if (o.failure) ++counts[rejectionLabel(*o.failure)];
    return counts;
}

std::string CleanupBenchmarkReport::summary() const {
    const std::size_t n = outcomes.size();
    std::vector<std::string> rejections;
    for (const auto& [label, count] : rejectionCounts()) rejections.push_back(fmt::format("{}={}", label, count));
    // The ratios are printed as pairs and not divided, so an empty report gives "0/0" without a
    // special case.
    return fmt::format(
        "engine: {}\nfixtures: {}\naccepted: {}/{}\nexact match: {}/{}\nmean meaning overlap: {:.2f}\nfillers removed: "
        "{}/{}\nnumbers intact: {}/{}\nnames intact: {}/{}\nmedian latency: {} ms\nrejections: {}",
        engineIdentifier, n, acceptedCount(), n, exactMatchCount(), n, meanMeaningOverlap(), fillersRemovedTotal(),
        fillersPresentTotal(), numbersIntactCount(), n, namesIntactCount(), n, wholeMilliseconds(medianLatency()),
        CleanupText::joined(rejections, " "));
}

} // namespace quillotte
