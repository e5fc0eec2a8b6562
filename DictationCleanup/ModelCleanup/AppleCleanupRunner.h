#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/ModelCleanup/CleanupSpeakerProfile.h"
#include "DictationCleanup/ModelCleanup/CleanupTokenCounting.h"
#include "DictationCleanup/ModelCleanup/PostCheckReport.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Rules/DictionaryRule.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/LanguageModel/GenerationOptions.h"
#include "Platform/LanguageModel/LanguageModelSession.h"
#include "Platform/LanguageModel/LanguageModelSessionError.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillotte {

// The one language-model clean-up run both model engines share: pre-pass,
// prompt within the model's context, a greedy answer under a time limit,
// the answer checks, one retry without the text before the cursor when the
// answer echoed it, and the dictionary rules again on an accepted answer.
// It never puts a text of its own in place of the transcript: every failure
// is a CleanupFailure, and the caller decides what to insert.
//
// A value built by an engine for one transcript; bound to no executor. The
// engine keeps what the closures use alive for the run.
struct AppleCleanupRunner {
    // The outcome of one model attempt.
    struct Attempt {
        struct Accepted {
            std::string text;
        };
        struct Rejected {
            // Always carries a rejection.
            PostCheckReport report;
        };
        std::variant<Accepted, Rejected> value;
    };

    using CounterSource = std::function<Task<std::shared_ptr<CleanupTokenCounting>>()>;
    using SessionSource = std::function<Task<std::shared_ptr<platform::LanguageModelSession>>(std::string instructions)>;
    using ErrorMapping = std::function<CleanupFailure(const platform::LanguageModelSessionError&)>;

    // The limit when it does not scale with the transcript's length.
    Duration timeout = milliseconds(2500);
    bool scalesTimeoutWithLength = false;
    bool recoversFromEcho = true;
    CleanupSpeakerProfile speakerProfile;
    SpokenCommandOptions commandOptions;
    platform::GenerationOptions options;
    // Called once per attempt.
    CounterSource counter;
    // Called once per attempt, after the prompt is built.
    SessionSource makeSession;
    // Names an error of the model call no mapping of the runner knows.
    ErrorMapping mapUnknownError;
    platform::Logger log = platform::Logger("AppleCleanup");
    // The clock the limit runs on and the run's time is measured with.
    ContinuousClock* clock = nullptr;

    // The cleaned text, or why there is none. Errors:
    //   other("emptyTranscript")     the pre-passed text is blank
    //   contextWindowExceeded        the prompt does not fit, or the model said so
    //   timedOut                     the limit ran out first
    //   postCheckRejected(r)         the checks (or the model) refused the answer
    //   other(code), rateLimited, guardrailViolation: the model's own errors
    [[nodiscard]] Task<tl::expected<std::string, CleanupFailure>> run(std::string transcript,
                                                                      CleanupContext context) const;

    // The same as CleanupFailureMapping's.
    static CleanupFailure mapGenerationError(platform::GenerationError error);
    static CleanupFailure mapLanguageModelError(platform::LanguageModelError error);
    static std::optional<CleanupFailure> mapAvailability(const CleanupEngineAvailability& availability);
    // A failed model call: generation errors, then the cancellation, then the
    // newer error kind, then the engine's own mapping.
    static CleanupFailure mapSessionError(const platform::LanguageModelSessionError& error,
                                          const ErrorMapping& mapUnknownError);

    [[nodiscard]] static Task<tl::expected<Attempt, CleanupFailure>> attempt(AppleCleanupRunner runner,
                                                                             PrePassResult prePass,
                                                                             std::vector<DictionaryRule> rules,
                                                                             CleanupContext context, Duration limit);
};

} // namespace quillotte
