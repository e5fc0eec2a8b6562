#pragma once

#include "DictationCleanup/ModelCleanup/CleanupFixture.h"
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One scored evaluation case.
struct CleanupBenchmarkOutcome {
    std::string fixtureID;
    std::string category;
    // None when the engine failed.
    std::optional<std::string> output;
    std::optional<CleanupFailure> failure;
    Duration latency{};
    bool isExactMatch = false;
    // The share of the expected text's content words the answer kept.
    double meaningOverlap = 0;
    std::int64_t fillersRemoved = 0;
    std::int64_t fillersPresent = 0;
    bool numbersIntact = false;
    bool namesIntact = false;

    bool wasAccepted() const { return output.has_value(); }

    friend bool operator==(const CleanupBenchmarkOutcome&, const CleanupBenchmarkOutcome&) = default;
};

// The scores of one engine over a list of cases, in case order.
struct CleanupBenchmarkReport {
    std::string engineIdentifier;
    std::vector<CleanupBenchmarkOutcome> outcomes;

    std::size_t acceptedCount() const;
    std::size_t exactMatchCount() const;
    std::size_t numbersIntactCount() const;
    std::size_t namesIntactCount() const;
    std::int64_t fillersPresentTotal() const;
    std::int64_t fillersRemovedTotal() const;
    // Over the accepted outcomes; 0 when none is.
    double meanMeaningOverlap() const;
    // The upper middle value for an even count; zero without outcomes.
    Duration medianLatency() const;
    std::map<std::string, std::int64_t> rejectionCounts() const;
    // The plain-text report, one line per figure.
    std::string summary() const;

    // "postCheck.<rejection>", the code of `other`, or the case name.
    static std::string rejectionLabel(const CleanupFailure& failure);

    friend bool operator==(const CleanupBenchmarkReport&, const CleanupBenchmarkReport&) = default;
};

// Measures any clean-up engine over evaluation cases, one after the other.
struct CleanupBenchmark {
    // Never fails: a failed case is an outcome. Latencies on `clock`.
    static Task<CleanupBenchmarkReport> run(std::shared_ptr<CleanupEngine> engine, std::vector<CleanupFixture> fixtures,
                                            std::int64_t tokenBudget, ContinuousClock* clock);
    // Numbers and names count as kept only as whole tokens of the answer.
    static CleanupBenchmarkOutcome score(const CleanupFixture& fixture, const std::optional<std::string>& output,
                                         const std::optional<CleanupFailure>& failure, Duration latency);
};

} // namespace quillotte
