/*
 * Cleans a transcript with a cloud-hosted model and falls back to an engine on this device when
 * the cloud cannot serve. A clean-up checks the cloud, runs the shared runner on the default pool,
 * then returns to the executor to record who answered and to decide on the fallback. The warm
 * session slot, the cached context size and the record of the last run are shared state, touched
 * on that executor only. The device engine has its own executor, time limit and warm slot, so the
 * two engines do not compete for a session.
 */
#include "DictationCleanup/ModelCleanup/ApplePrivateCloudCleanupEngine.h"

#include "DictationCleanup/ModelCleanup/AppleCleanupRunner.h"
#include "DictationCleanup/ModelCleanup/CleanupFailureCode.h"
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"
#include "DictationCleanup/ModelCleanup/PrivateCloudTokenCounter.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"

namespace quillotte {
namespace {

// Wraps a code as an Other failure carrying its raw string. shouldFallBack turns that string back
// into the enum, so the two conversions have to stay inverse to each other.
CleanupFailure code(CleanupFailureCode c) { return CleanupFailure::other(std::string(rawValue(c))); }

} // namespace

std::shared_ptr<ApplePrivateCloudCleanupEngine> ApplePrivateCloudCleanupEngine::make(Configuration configuration) {
    return std::shared_ptr<ApplePrivateCloudCleanupEngine>(new ApplePrivateCloudCleanupEngine(std::move(configuration)));
}

ApplePrivateCloudCleanupEngine::ApplePrivateCloudCleanupEngine(Configuration configuration)
    : configuration_(std::move(configuration)) {
    // The device engine is built up front, even if the cloud never fails, so that prewarm and
    // cleanUp can switch to it at once. It takes the shorter onDeviceTimeout default rather than
    // the cloud's limit.
    AppleOnDeviceCleanupEngine::Configuration device;
    device.model = configuration_.deviceModel;
    device.executor = configuration_.deviceExecutor;
    device.clock = configuration_.clock;
    device.timeout = configuration_.onDeviceTimeout;
    device.speakerProfile = configuration_.speakerProfile;
    device.commandOptions = configuration_.commandOptions;
    device.scalesTimeoutWithLength = configuration_.scalesTimeoutWithLength;
    device.recoversFromEcho = true;
    onDevice_ = AppleOnDeviceCleanupEngine::make(std::move(device));
}

// Errors of another kind, and cloud errors other than the two named, end as
// cloudServiceUnavailable. All three results are on shouldFallBack's list, so an error that passes
// through this mapping leads to a clean-up on the device.
CleanupFailure ApplePrivateCloudCleanupEngine::mapCloudError(const platform::LanguageModelSessionError& error) {
    using P = platform::PrivateCloudModelError;
    if (const auto* cloud = error.getIf<platform::LanguageModelSessionError::PrivateCloud>()) {
        if (cloud->error == P::networkFailure) return code(CleanupFailureCode::cloudNetworkFailure);
        if (cloud->error == P::quotaLimitReached) return code(CleanupFailureCode::cloudQuotaReached);
    }
    return code(CleanupFailureCode::cloudServiceUnavailable);
}

bool ApplePrivateCloudCleanupEngine::shouldFallBack(const CleanupFailure& failure) {
    using C = CleanupFailureCode;
    if (failure.is<CleanupFailure::EngineUnavailable>() || failure.is<CleanupFailure::RateLimited>()) return true;
    const auto* other = failure.getIf<CleanupFailure::Other>();
    if (!other) return false;
    // A string that matches no known code gives an empty optional, which equals none of the values
    // below, so such a failure stays with the caller. A new cloud code needs an entry here before
    // it can trigger the fallback.
    const std::optional<C> c = fromRawValue<C>(other->code);
    return c == C::cloudUnavailable || c == C::cloudNetworkFailure || c == C::cloudQuotaReached ||
           c == C::cloudServiceUnavailable;
}

Task<CleanupEngineAvailability> ApplePrivateCloudCleanupEngine::cloudAvailability() {
    co_await hop(*configuration_.executor);
    const platform::PrivateCloudAvailability cloud = co_await configuration_.model->availability();
    using R = platform::PrivateCloudAvailability::Reason;
    if (cloud.isAvailable()) co_return CleanupEngineAvailability::available();
    // std::get throws if the variant holds another alternative, so this line relies on "not
    // available" meaning that Unavailable is stored. It must stay below the isAvailable check.
    const R reason = std::get<platform::PrivateCloudAvailability::Unavailable>(cloud.value).reason;
    if (reason == R::deviceNotEligible) co_return CleanupEngineAvailability::deviceNotEligible();
    if (reason == R::systemNotReady) co_return CleanupEngineAvailability::appleIntelligenceOff();
    co_return CleanupEngineAvailability::unavailable("unknown availability case");
}

Task<CleanupEngineAvailability> ApplePrivateCloudCleanupEngine::availability() {
    co_await hop(*configuration_.executor);
    const platform::PrivateCloudAvailability cloud = co_await configuration_.model->availability();
    if (cloud.isAvailable()) co_return CleanupEngineAvailability::available();
    // A local shared_ptr keeps the device engine alive across the suspension, independently of
    // this object's member. When the cloud is down the caller sees the device's answer, including
    // its reason, and not the cloud's.
    std::shared_ptr<AppleOnDeviceCleanupEngine> device = onDevice_;
    const CleanupEngineAvailability onDevice = co_await device->availability();
    co_return onDevice;
}

// Hops first because lastRun_ is a plain string written on the executor. Before the first clean-up
// has finished or fallen back it holds the cloud identifier.
Task<std::string> ApplePrivateCloudCleanupEngine::effectiveIdentifier() {
    co_await hop(*configuration_.executor);
    co_return lastRun_;
}

Task<void> ApplePrivateCloudCleanupEngine::prewarm() { return prewarm(AppleOnDeviceCleanupEngine::defaultPrewarmContext()); }

Task<void> ApplePrivateCloudCleanupEngine::prewarm(CleanupContext context) {
    co_await hop(*configuration_.executor);
    const platform::PrivateCloudAvailability cloud = co_await configuration_.model->availability();
    // Follows the same choice as cleanUp: with the cloud unavailable the next transcript goes to
    // the device engine, so the session is warmed in that engine's slot and this one is left as it
    // was.
    if (!cloud.isAvailable()) {
        std::shared_ptr<AppleOnDeviceCleanupEngine> device = onDevice_;
        co_await device->prewarm(std::move(context));
        co_return;
    }
    std::string instructions = CleanupPromptBuilder::instructions(context);
    // Checked after the wait above, during which another prewarm may have stored a session. From
    // here to the assignment of warmSession_ there is no suspension, so two prewarms for one
    // context cannot both build a session.
    if (warmSession_ && warmSession_->instructions == instructions) co_return;
    std::shared_ptr<platform::LanguageModelSession> session = configuration_.model->makeSession(instructions);
    // The session is asked to prepare and stored at once, with no suspension
    // between: a second prewarm finds it, and a clean-up that comes while it
    // prepares takes it (the session answers once it is prepared).
    spawnDetached(defaultPool(), prewarmSession(session));
    warmSession_ = WarmSession{std::move(instructions), std::move(session)};
    log_.debug("prewarmed a private cloud session");
}

Task<void> ApplePrivateCloudCleanupEngine::prewarmSession(std::shared_ptr<platform::LanguageModelSession> session) {
    co_await session->prewarm();
}

std::shared_ptr<platform::LanguageModelSession> ApplePrivateCloudCleanupEngine::takeWarmSession(
    const std::string& instructions) {
    // Taking the session out before looking at it means that two clean-ups can never share one. A
    // session that does not match, or is still answering, is dropped instead of put back.
    std::optional<WarmSession> warm = std::exchange(warmSession_, std::nullopt);
    if (warm && warm->instructions == instructions && !warm->session->isResponding()) return warm->session;
    return configuration_.model->makeSession(instructions);
}

Task<std::shared_ptr<platform::LanguageModelSession>> ApplePrivateCloudCleanupEngine::takeWarmSessionOn(
    std::weak_ptr<ApplePrivateCloudCleanupEngine> weak, std::shared_ptr<platform::PrivateCloudLanguageModel> model,
    SerialExecutor* executor, std::string instructions) {
    // The runner calls this from the pool, so the hop must precede the use of the slot. If the
    // engine has been released, the session comes straight from the captured model.
    co_await hop(*executor);
    if (std::shared_ptr<ApplePrivateCloudCleanupEngine> self = weak.lock()) co_return self->takeWarmSession(instructions);
    co_return model->makeSession(std::move(instructions));
}

Task<std::shared_ptr<CleanupTokenCounting>> ApplePrivateCloudCleanupEngine::tokenCounter() {
    co_await hop(*configuration_.executor);
    std::int64_t size = 0;
    // The cloud is asked for its context size until it answers once; later runs reuse the stored
    // number and save the request.
    if (cloudContextSize_) {
        size = *cloudContextSize_;
    } else {
        std::shared_ptr<platform::PrivateCloudLanguageModel> model = configuration_.model;
        tl::expected<std::int64_t, platform::LanguageModelSessionError> asked = co_await model->contextSize();
        if (asked) {
            cloudContextSize_ = *asked;
            size = *asked;
        } else {
            // The device's size stands in for this run only and is not cached, so the next run
            // asks the cloud again. Caching it would hold later cloud runs to the device's limit
            // for the life of the engine.
            size = configuration_.deviceModel->contextSize();
        }
    }
    co_return std::make_shared<PrivateCloudTokenCounter>(size, configuration_.deviceModel);
}

// No hop is needed here, since tokenCounter makes its own before it reads the cache. The locked
// pointer holds the engine until the counter is ready.
Task<std::shared_ptr<CleanupTokenCounting>> ApplePrivateCloudCleanupEngine::tokenCounterOn(
    std::weak_ptr<ApplePrivateCloudCleanupEngine> weak, std::shared_ptr<platform::LanguageModel> device) {
    if (std::shared_ptr<ApplePrivateCloudCleanupEngine> self = weak.lock()) {
        std::shared_ptr<CleanupTokenCounting> counter = co_await self->tokenCounter();
        co_return counter;
    }
    const std::int64_t size = device->contextSize();
    co_return std::make_shared<PrivateCloudTokenCounter>(size, std::move(device));
}

Task<tl::expected<std::string, CleanupFailure>> ApplePrivateCloudCleanupEngine::cleanUpOnDevice(
    std::string transcript, CleanupContext context, std::string reason) {
    co_await hop(*configuration_.executor);
    log_.notice("private cloud unavailable (%{public}s), cleaning up on this device", reason);
    // Set before the device starts, so effectiveIdentifier names the device while it is still
    // working and also if it then fails. The cloud path, by contrast, records itself only once its
    // run has ended.
    lastRun_ = std::string(AppleOnDeviceCleanupEngine::engineIdentifier);
    std::shared_ptr<AppleOnDeviceCleanupEngine> device = onDevice_;
    tl::expected<std::string, CleanupFailure> cleaned = co_await device->cleanUp(std::move(transcript), std::move(context));
    co_return cleaned;
}

Task<tl::expected<std::string, CleanupFailure>> ApplePrivateCloudCleanupEngine::cleanUp(std::string transcript,
                                                                                        CleanupContext context) {
    co_await hop(*configuration_.executor);
    const platform::PrivateCloudAvailability cloud = co_await configuration_.model->availability();
    if (!cloud.isAvailable()) {
        tl::expected<std::string, CleanupFailure> device =
            co_await cleanUpOnDevice(std::move(transcript), std::move(context), "cloudUnavailable");
        co_return device;
    }

    AppleCleanupRunner runner;
    runner.timeout = configuration_.timeout;
    // The cloud run keeps a fixed limit whatever the transcript's length; the configured scaling
    // was handed to the device engine in the constructor.
    runner.scalesTimeoutWithLength = false;
    runner.recoversFromEcho = true;
    runner.speakerProfile = configuration_.speakerProfile;
    runner.commandOptions = configuration_.commandOptions;
    runner.options = options_;
    runner.log = log_;
    runner.clock = configuration_.clock;
    runner.counter = [weak = weak_from_this(), device = configuration_.deviceModel] {
        return tokenCounterOn(weak, device);
    };
    runner.makeSession = [weak = weak_from_this(), model = configuration_.model,
                          executor = configuration_.executor](std::string instructions) {
        return takeWarmSessionOn(weak, model, executor, std::move(instructions));
    };
    runner.mapUnknownError = &ApplePrivateCloudCleanupEngine::mapCloudError;

    // The runner consumes the transcript and the context, so copies are kept for a possible second
    // attempt. Without them the device would be given moved-from values.
    const std::string text = transcript;
    const CleanupContext original = context;
    co_await hop(defaultPool());
    tl::expected<std::string, CleanupFailure> cleaned = co_await runner.run(std::move(transcript), std::move(context));
    // Back to the executor before lastRun_ is written, since the run may end on a pool thread.
    co_await hop(*configuration_.executor);
    if (cleaned) {
        lastRun_ = std::string(engineIdentifier);
        co_return cleaned;
    }
    if (shouldFallBack(cleaned.error())) {
        const auto* other = cleaned.error().getIf<CleanupFailure::Other>();
        // Only Other carries a code. Both EngineUnavailable and RateLimited are therefore logged
        // as "engineUnavailable"; the reason goes to the log and does not change what the device
        // does.
        std::string reason = other ? other->code : std::string("engineUnavailable");
        tl::expected<std::string, CleanupFailure> device = co_await cleanUpOnDevice(text, original, std::move(reason));
        co_return device;
    }
    // A failure that the device would not cover is returned as it is and counts as the cloud's own
    // answer.
    lastRun_ = std::string(engineIdentifier);
    co_return cleaned;
}

} // namespace quillotte
