/*
 * Offers the clean-up engines for a trial on one past transcript and turns each answer into a
 * result and a line of text. `engineOptions` builds the list that `run` walks through; `run` asks
 * an engine whether it is available before it times the clean-up, and words a failure with
 * `availabilityText` or `failureText`. `detailLine` then reads the finished result. A missing
 * on-device model is stood in for by an engine that is always unavailable, so its option stays in
 * the list with a reason.
 */
#include "ZudavavozIze/Rules/ReCleanLab.h"

#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "ZudavavozIze/Formatting/PlainAsciiPass.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

// An engine this build cannot run, and why.
class AbsentCleanupEngine final : public CleanupEngine {
public:
    // The reason is what `availability` answers; `cleanUp` fails with a fixed error, whatever it
    // is given.
    AbsentCleanupEngine(std::string identifier, std::string reason)
        : identifier_(std::move(identifier)), reason_(std::move(reason)) {}
    std::string identifier() const override { return identifier_; }
    Task<CleanupEngineAvailability> availability() override { return answer(reason_); }
    Task<void> prewarm() override { return nothing(); }
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string, CleanupContext) override { return fail(); }

private:
    // Static and by value, so the coroutine keeps its own copy of the reason and does not depend
    // on the engine object while it is pending.
    static Task<CleanupEngineAvailability> answer(std::string reason) {
        co_return CleanupEngineAvailability::unavailable(std::move(reason));
    }
    static Task<void> nothing() { co_return; }
    static Task<tl::expected<std::string, CleanupFailure>> fail() {
        co_return tl::unexpected(CleanupFailure::engineUnavailable());
    }
    std::string identifier_;
    std::string reason_;
};

} // namespace

std::vector<ReCleanEngineOption> ReCleanLab::engineOptions(std::function<std::shared_ptr<CleanupEngine>()> onDevice) {
    std::shared_ptr<CleanupEngine> model = onDevice ? onDevice() : nullptr;
    // Here the model is a file the user adds, never a download under way: its absence is said as it is.
    if (!model) model = std::make_shared<AbsentCleanupEngine>("apple.on-device", "no language model is in place");
    // The on-device model here is a local language model file, not Apple's, and needs no Apple Intelligence.
    // The private cloud is a facility this desktop lacks, so its option is never offered.
    return {
        {"apple.on-device", "On-device model", "Runs on this computer, with the language model in place.", model},
        {"rule-based", "Rule-based", "No model at all. Always works, never blocks a dictation.",
         std::make_shared<RuleBasedCleanupEngine>(SpokenCommandOptions::standard())},
    };
}

// The options are held by value, which keeps the engines alive for the whole run. The clock is
// only referred to, so it must outlive the task. `before` never reaches an engine; it is carried
// into the results for comparison.
Task<std::vector<ReCleanResult>> ReCleanLab::run(std::string text, std::string before, CleanupContext context,
                                                 std::vector<ReCleanEngineOption> options, ContinuousClock& clock) {
    std::vector<ReCleanResult> results;
    for (const ReCleanEngineOption& option : options) {
        ReCleanResult result{option.id, option.displayName, before, "", 0, std::nullopt, false};
        CleanupEngineAvailability availability = co_await option.engine->availability();
        if (!availability.is<CleanupEngineAvailability::Available>()) {
            // An engine that cannot run still gets a result, with no text and a time of 0, so the
            // results match the options in number and order.
            result.failureCode = availabilityText(availability);
            results.push_back(std::move(result));
            continue;
        }
        // The clock starts after the availability check and stops before the ASCII pass, so only
        // the clean-up itself is timed.
        const Instant start = clock.now();
        // Each model engine bounds its own clean-up by its time limit; the lab adds none.
        tl::expected<std::string, CleanupFailure> cleaned = co_await option.engine->cleanUp(text, context);
        const Instant end = clock.now();
        const DurationComponents took = components(end - start);
        // A millisecond is 10^15 attoseconds, and the division drops the rest: 1 second and 250.9
        // milliseconds give 1000 + 250 = 1250.
        result.latencyMilliseconds = took.seconds * 1000 + took.attoseconds / 1'000'000'000'000'000;
        if (cleaned) {
            // Only text for code and terminals goes through the ASCII pass. The flag compares
            // exact bytes, so a mere change of encoding counts too.
            if (context.appCategory == AppCategory::codeAndTerminal) {
                result.after = plainAsciiPass(*cleaned);
                result.asciiPassChangedSomething = result.after != *cleaned;
            } else {
                result.after = *cleaned;
            }
        } else {
            // The time measured above stays in the result of a failed clean-up.
            result.failureCode = failureText(cleaned.error());
        }
        results.push_back(std::move(result));
    }
    co_return results;
}

// Two cases carry details of their own, the rejection's name and the other failure's code. The
// last line answers for whatever the tests before it did not match.
std::string ReCleanLab::failureText(const CleanupFailure& failure) {
    if (const auto* rejected = failure.getIf<CleanupFailure::PostCheckRejected>())
        return "post-check: " + std::string(caseName(rejected->rejection));
    if (const auto* other = failure.getIf<CleanupFailure::Other>()) return other->code;
    if (failure.is<CleanupFailure::EngineUnavailable>()) return "model unavailable";
    if (failure.is<CleanupFailure::TimedOut>()) return "timed out";
    if (failure.is<CleanupFailure::RateLimited>()) return "rate limited";
    if (failure.is<CleanupFailure::GuardrailViolation>()) return "the model refused";
    return "too long for the model";
}

std::string ReCleanLab::availabilityText(const CleanupEngineAvailability& availability) {
    return availability.labText().value_or(std::string());
}

// Texts are compared canonically, so two encodings of the same accented letter are equal; the time
// and the flag must match exactly.
bool operator==(const ReCleanResult& a, const ReCleanResult& b) {
    return canonicallyEqual(a.id, b.id) && canonicallyEqual(a.displayName, b.displayName) &&
           canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after) &&
           a.latencyMilliseconds == b.latencyMilliseconds && canonicallyEqualOptional(a.failureCode, b.failureCode) &&
           a.asciiPassChangedSomething == b.asciiPassChangedSomething;
}

// A failure code hides everything else, including a measured time.
std::string ReCleanResult::detailLine(const ReCleanResult& result) {
    if (result.failureCode) return "Did not run: " + *result.failureCode;
    std::string line = fmt::format("{} ms", result.latencyMilliseconds);
    if (canonicallyEqual(result.after, result.before)) line += " \u00B7 same as before";
    if (result.asciiPassChangedSomething) line += " \u00B7 ASCII pass applied";
    return line;
}

} // namespace quillotte
