#pragma once

#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

struct ReCleanEngineOption {
    std::string id;
    std::string displayName;
    std::string summary;
    std::shared_ptr<CleanupEngine> engine;
};

struct ReCleanResult {
    std::string id;
    std::string displayName;
    std::string before;
    std::string after;
    std::int64_t latencyMilliseconds = 0;
    std::optional<std::string> failureCode;
    bool asciiPassChangedSomething = false;

    // "Did not run: why", or "812 ms · same as before · ASCII pass applied";
    // a text that differs only in how its accents are encoded is the same.
    static std::string detailLine(const ReCleanResult& result);
    friend bool operator==(const ReCleanResult& a, const ReCleanResult& b);
};

// Runs one past dictation's raw transcript through every clean-up engine
// this build has, one after another, and reports each one's text, time and,
// when it did not run, why. Changes nothing and inserts nothing.
struct ReCleanLab {
    // Carried for the caller; the engines' own time limits bound a run, so
    // the operations read no state of the lab.
    Duration timeout{};

    // The on-device model (when its model is in place; otherwise the option
    // says none is) and the rule-based engine. The private cloud is never
    // offered on this desktop, so it has no option.
    static std::vector<ReCleanEngineOption> engineOptions(std::function<std::shared_ptr<CleanupEngine>()> onDevice);
    // On the caller's executor, one engine after another; the clock times
    // each engine. Each model engine bounds its clean-up by its own time
    // limit, so the lab waits for every answer.
    static Task<std::vector<ReCleanResult>> run(std::string text, std::string before, CleanupContext context,
                                                std::vector<ReCleanEngineOption> options, ContinuousClock& clock);
    static std::string failureText(const CleanupFailure& failure);
    static std::string availabilityText(const CleanupEngineAvailability& availability);
};

} // namespace quillotte
