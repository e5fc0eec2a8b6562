#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionAvailability.h"
#include "DictationCore/Insertion/InsertionTarget.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Insertion/InsertionOutcome.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quillotte {

// Puts a finished text into the frontmost application: the application's
// override or the default strategy first, then paste, then typing, and copy
// only last; unavailable inserters are skipped and a failure moves on to the
// next strategy. Built afresh for every insertion from the settings of that
// moment and never changed. It never fails: the caller always gets an
// outcome. It runs on its caller's executor and comes back to it after every
// inserter; it does not check for cancellation (an insertion that began
// runs to its end).
struct InsertionChain {
    // What happened to one strategy during one insert call.
    struct StrategyAttempt {
        struct Skipped {
            static constexpr std::string_view name = "skipped";
            InsertionAvailability availability;
            friend bool operator==(const Skipped&, const Skipped&) = default;
        };
        struct Failed {
            static constexpr std::string_view name = "failed";
            friend bool operator==(Failed, Failed) = default;
        };
        using Value = std::variant<Skipped, Failed>;
        Value value;

        static StrategyAttempt skipped(InsertionAvailability a) { return {Skipped{std::move(a)}}; }
        static StrategyAttempt failed() { return {Failed{}}; }
        friend bool operator==(const StrategyAttempt&, const StrategyAttempt&) = default;
    };
    using Attempts = std::unordered_map<InsertionStrategy, StrategyAttempt>;

    // The unavailable reason of inserters that may not post key events.
    static constexpr std::string_view postEventAccessNotGranted = "postEventAccessNotGranted";

    // The registry: the first inserter whose strategy matches serves it.
    std::vector<std::shared_ptr<TextInserter>> inserters;
    InsertionStrategy defaultStrategy = InsertionStrategy::paste;
    // Per-application first strategy, by application identifier.
    std::map<std::string, InsertionStrategy> overrides;
    // Nothing is typed or pasted: the text only goes to the clipboard.
    bool copyOnlyMode = false;
    platform::Logger log{"InsertionChain"};

    // The strategies to try, in order, for this application.
    std::vector<InsertionStrategy> orderedStrategies(const std::optional<std::string>& bundleIdentifier) const;
    // The reason reported after the copy-only inserter took the text.
    BlockedInsertionReason fallbackReason(const std::optional<std::string>& bundleIdentifier,
                                          const Attempts& attempts) const;
    // True when something was skipped and every entry is a skip for missing
    // post-event access.
    static bool postEventMissing(const Attempts& attempts);

    // When even copy only fails, the outcome is blocked(copyFailed): the
    // text is nowhere but with the caller, which must keep it for a retry.
    // The task holds its own copy of the chain: it may start after the
    // chain it was made from is gone.
    Task<InsertionOutcome> insert(std::string text, InsertionTarget target) const;

private:
    static Task<InsertionOutcome> run(InsertionChain chain, std::string text, InsertionTarget target);
    std::shared_ptr<TextInserter> inserterFor(InsertionStrategy strategy) const;
};

inline std::string_view caseName(const InsertionChain::StrategyAttempt& a) { return variantCaseName(a.value); }

} // namespace quillotte
