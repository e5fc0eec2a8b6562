/*
 * Turns a raw transcript into cleaned text with a local language model, or returns a typed
 * failure. A prewarm builds a session for one set of instructions and parks it in a single slot; a
 * later clean-up whose instructions match exactly takes it and skips that start-up work. The slot
 * is read and written on the configured executor, while the long generation runs on the default
 * pool and hops back only to fetch a session. Each clean-up asks the model for its availability
 * first, so a model that cannot run ends the call before a runner is built.
 */
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"

#include "DictationCleanup/ModelCleanup/AppleCleanupRunner.h"
#include "DictationCleanup/ModelCleanup/CleanupFailureCode.h"
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"
#include "DictationCleanup/ModelCleanup/SystemModelTokenCounter.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {
namespace {

// A coroutine of its own, so that the model pointer is a parameter and lives in the coroutine
// frame. The plain lambda in cleanUp that calls it may then be destroyed while the task is still
// pending.
Task<std::shared_ptr<CleanupTokenCounting>> systemCounter(std::shared_ptr<platform::LanguageModel> model) {
    co_return std::make_shared<SystemModelTokenCounter>(std::move(model));
}

} // namespace

// The constructor is private, which rules out std::make_shared here. Creation has to go through a
// shared_ptr because cleanUp calls weak_from_this(), which yields an empty pointer for an object
// that no shared_ptr owns.
std::shared_ptr<AppleOnDeviceCleanupEngine> AppleOnDeviceCleanupEngine::make(Configuration configuration) {
    return std::shared_ptr<AppleOnDeviceCleanupEngine>(new AppleOnDeviceCleanupEngine(std::move(configuration)));
}

AppleOnDeviceCleanupEngine::AppleOnDeviceCleanupEngine(Configuration configuration)
    : configuration_(std::move(configuration)) {}

CleanupEngineAvailability AppleOnDeviceCleanupEngine::engineAvailability(
    const platform::LanguageModelAvailability& availability) {
    using R = platform::LanguageModelUnavailableReason;
    const auto* unavailable = availability.unavailableCase();
    if (!unavailable) return CleanupEngineAvailability::available();
    switch (unavailable->reason) {
    case R::deviceNotEligible: return CleanupEngineAvailability::deviceNotEligible();
    case R::appleIntelligenceNotEnabled: return CleanupEngineAvailability::appleIntelligenceOff();
    case R::modelNotReady: return CleanupEngineAvailability::modelNotReady();
    case R::other: break;
    }
    // Reached for R::other and also for a reason value that the switch does not list, so the
    // function has an answer for each input.
    return CleanupEngineAvailability::unavailable("unknown availability case");
}

// Prewarming pays off only if the next clean-up builds the same instruction text from its own
// context. A change to a value here that alters that text makes the prewarmed session miss.
CleanupContext AppleOnDeviceCleanupEngine::defaultPrewarmContext() {
    CleanupContext context;
    context.appCategory = AppCategory::aiPrompt;
    context.tokenBudget = 4096;
    context.addsPunctuation = true;
    context.questionMarkRule = QuestionMarkRule::openingWord;
    return context;
}

Task<CleanupEngineAvailability> AppleOnDeviceCleanupEngine::availability() {
    co_await hop(*configuration_.executor);
    const platform::LanguageModelAvailability model = co_await configuration_.model->availability();
    co_return engineAvailability(model);
}

Task<bool> AppleOnDeviceCleanupEngine::isSystemModelAvailable(std::shared_ptr<platform::LanguageModel> model) {
    if (!model) co_return false;
    platform::LanguageModelAvailability availability = co_await model->availability();
    co_return availability.isAvailable();
}

Task<platform::LanguageModelAvailability> AppleOnDeviceCleanupEngine::modelAvailability() {
    co_await hop(*configuration_.executor);
    platform::LanguageModelAvailability model = co_await configuration_.model->availability();
    co_return model;
}

Task<void> AppleOnDeviceCleanupEngine::prewarm() { return prewarm(defaultPrewarmContext()); }

Task<void> AppleOnDeviceCleanupEngine::prewarm(CleanupContext context) {
    co_await hop(*configuration_.executor);
    const platform::LanguageModelAvailability available = co_await configuration_.model->availability();
    if (!available.isAvailable()) co_return;
    std::string instructions = CleanupPromptBuilder::instructions(context);
    // Tested after the availability wait, not before it, because another prewarm may have filled
    // the slot during that suspension. A match keeps the existing session, so repeated prewarms
    // for one context cost a single session.
    if (warmSession_ && warmSession_->instructions == instructions) co_return;
    std::shared_ptr<platform::LanguageModelSession> session = configuration_.model->makeSession(instructions);
    // The session is asked to prepare and stored at once, with no suspension
    // between: a second prewarm finds it, and a clean-up that comes while it
    // prepares takes it (its answer waits for the preparation).
    spawnDetached(defaultPool(), prewarmSession(session));
    // Replaces a waiting session made for other instructions, as there is just one slot. The move
    // is fine here because prewarmSession received its own copy of the pointer on the line before.
    warmSession_ = WarmSession{std::move(instructions), std::move(session)};
    log_.debug("prewarmed a session");
}

Task<void> AppleOnDeviceCleanupEngine::prewarmSession(std::shared_ptr<platform::LanguageModelSession> session) {
    co_await session->prewarm();
}

std::shared_ptr<platform::LanguageModelSession> AppleOnDeviceCleanupEngine::takeWarmSession(
    const std::string& instructions) {
    // The slot is emptied before the comparison, so a mismatch also discards the waiting session.
    // With a session for A in the slot, a request for B gets a new one, and a following request
    // for A gets a new one too.
    std::optional<WarmSession> warm = std::exchange(warmSession_, std::nullopt);
    if (warm && warm->instructions == instructions && !warm->session->isResponding()) return warm->session;
    return configuration_.model->makeSession(instructions);
}

std::optional<std::string> AppleOnDeviceCleanupEngine::warmInstructionsForTesting() const {
    if (!warmSession_) return std::nullopt;
    return warmSession_->instructions;
}

Task<std::shared_ptr<platform::LanguageModelSession>> AppleOnDeviceCleanupEngine::takeWarmSessionOn(
    std::weak_ptr<AppleOnDeviceCleanupEngine> weak, std::shared_ptr<platform::LanguageModel> model,
    SerialExecutor* executor, std::string instructions) {
    // The hop comes first because takeWarmSession changes the slot without a lock and relies on
    // the executor for exclusion. The executor is a raw pointer and must outlive the run.
    co_await hop(*executor);
    if (std::shared_ptr<AppleOnDeviceCleanupEngine> self = weak.lock()) co_return self->takeWarmSession(instructions);
    // With the engine already gone there is no slot to look in, so the run goes on with a cold
    // session from the model, which the task keeps alive itself.
    co_return model->makeSession(std::move(instructions));
}

Task<tl::expected<std::string, CleanupFailure>> AppleOnDeviceCleanupEngine::cleanUp(std::string transcript,
                                                                                    CleanupContext context) {
    co_await hop(*configuration_.executor);
    const CleanupEngineAvailability available = co_await availability();
    if (std::optional<CleanupFailure> failure = AppleCleanupRunner::mapAvailability(available))
        co_return tl::unexpected(std::move(*failure));

    AppleCleanupRunner runner;
    runner.timeout = configuration_.timeout;
    runner.scalesTimeoutWithLength = configuration_.scalesTimeoutWithLength;
    runner.recoversFromEcho = configuration_.recoversFromEcho;
    runner.speakerProfile = configuration_.speakerProfile;
    runner.commandOptions = configuration_.commandOptions;
    runner.options = options_;
    runner.log = log_;
    runner.clock = configuration_.clock;
    runner.counter = [model = configuration_.model] { return systemCounter(model); };
    // The weak pointer keeps the runner from extending the engine's life, while the model is
    // captured strongly so that a session can still be made without the engine.
    runner.makeSession = [weak = weak_from_this(), model = configuration_.model,
                          executor = configuration_.executor](std::string instructions) {
        return takeWarmSessionOn(weak, model, executor, std::move(instructions));
    };
    runner.mapUnknownError = [](const platform::LanguageModelSessionError&) {
        return CleanupFailure::other(std::string(rawValue(CleanupFailureCode::unknownGenerationError)));
    };
    // The run itself is bound to no executor; it comes back here only for sessions.
    co_await hop(defaultPool());
    // The runner holds its own copies of the settings, read on the executor above. From here on
    // this coroutine touches no member of the engine, which is what allows it to run on the pool.
    tl::expected<std::string, CleanupFailure> cleaned = co_await runner.run(std::move(transcript), std::move(context));
    co_return cleaned;
}

} // namespace quillotte
