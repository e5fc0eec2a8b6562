/*
 * Answers questions about speech assets from two platform services, the recognition system and the
 * asset inventory, and drives downloads through the inventory. Each public operation keeps the
 * manager alive with a shared pointer in its coroutine frame, then hops to the executor before it
 * reads or changes anything. An install passes from install to runInstallation on the default
 * pool, where reportProgress polls the request beside the download. The installations_ map ties
 * concurrent callers together, so it is touched only on the executor, and install hops back after
 * awaiting a task.
 */
#include "DictationSpeech/Assets/SpeechAssetManager.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

#include <algorithm>
#include <utility>

namespace quillotte {

namespace {

std::vector<std::string> sorted(std::vector<std::string> identifiers) {
    std::sort(identifiers.begin(), identifiers.end());
    return identifiers;
}

SpeechAssetError converted(const AnyError& error) { return SpeechAssetError::failed(error.domainAndCode()); }

std::string moduleName(SpeechAssetModule module) { return std::string(caseName(module)); }

} // namespace

// The constructor is private, so std::make_shared cannot reach it. A shared_ptr has to own the
// manager because every operation calls shared_from_this.
std::shared_ptr<SpeechAssetManager> SpeechAssetManager::make(Environment environment) {
    return std::shared_ptr<SpeechAssetManager>(new SpeechAssetManager(std::move(environment)));
}

SpeechAssetManager::SpeechAssetManager(Environment environment) : env_(std::move(environment)) {}

Task<SpeechAssetStatus> SpeechAssetManager::status(SpeechAssetModule module, std::string identifier) {
    auto self = shared_from_this();
    co_await hop(env_.executor);
    std::vector<std::string> reserved = env_.inventory->reservedLocales();
    const std::int64_t maximum = env_.inventory->maximumReservedLocales();
    std::vector<std::string> supported = env_.system->supportedLocales();
    std::vector<std::string> installed = env_.system->installedLocales();
    const std::optional<std::string> equivalent = env_.system->supportedLocale(identifier);
    // Without a supported equivalent, the inventory is still asked about the identifier as given,
    // so the status carries an answer for unsupported locales too.
    const std::string moduleLocale = equivalent.value_or(identifier);

    SpeechAssetStatus result;
    result.module = module;
    if (module == SpeechAssetModule::speechTranscriber) {
        result.isAvailable = !env_.system->unavailabilityReason().has_value();
    }
    result.inventoryStatus = env_.inventory->status(moduleName(module), moduleLocale);
    // Reads installed before it is moved from below. A locale without a supported equivalent
    // counts as not installed, whatever the list holds.
    result.isRequestedLocaleInstalled =
        equivalent && std::find(installed.begin(), installed.end(), *equivalent) != installed.end();
    result.supportedLocales = sorted(std::move(supported));
    result.installedLocales = sorted(std::move(installed));
    result.reservedLocales = sorted(std::move(reserved));
    result.maximumReservedLocales = maximum;
    result.requestedLocale = moduleLocale;
    co_return result;
}

Task<tl::expected<bool, SpeechAssetError>> SpeechAssetManager::reserve(std::string identifier) {
    auto self = shared_from_this();
    co_await hop(env_.executor);
    const std::vector<std::string> reserved = env_.inventory->reservedLocales();
    // A locale that is already reserved succeeds without a call to the inventory, even at the
    // limit. With a maximum of 2 and two locales held, asking for one of them gives true, while a
    // third gives reservationLimitReached.
    if (std::find(reserved.begin(), reserved.end(), identifier) != reserved.end()) co_return true;
    if (static_cast<std::int64_t>(reserved.size()) < env_.inventory->maximumReservedLocales()) {
        auto answer = env_.inventory->reserve(identifier);
        if (!answer) co_return tl::unexpected(SpeechAssetError::failed(std::to_string(answer.error().code())));
        co_return *answer;
    }
    // Which reservation to give up is the caller's decision.
    co_return tl::unexpected(SpeechAssetError::reservationLimitReached(env_.inventory->maximumReservedLocales()));
}

Task<bool> SpeechAssetManager::release(std::string identifier) {
    auto self = shared_from_this();
    co_await hop(env_.executor);
    co_return env_.inventory->release(identifier);
}

Task<tl::expected<void, SpeechAssetError>> SpeechAssetManager::install(SpeechAssetModule module,
                                                                        std::string identifier, Progress progress) {
    auto self = shared_from_this();
    co_await hop(env_.executor);
    // The key takes the identifier as the caller wrote it, before the system maps it to a
    // supported locale.
    const std::string key = moduleName(module) + "/" + identifier;

    if (auto running = installations_.find(key); running != installations_.end()) {
        // Copies the handle, since the caller that began the installation erases the map entry
        // while others may still be waiting. A caller that joins here gets the shared outcome, but
        // its own progress callback is not called.
        Installation shared = running->second;
        auto outcome = co_await shared.value();
        co_await hop(env_.executor);
        co_return outcome;
    }

    const std::optional<std::string> equivalent = env_.system->supportedLocale(identifier);
    if (!equivalent) co_return tl::unexpected(SpeechAssetError::localeNotSupported());
    auto request = env_.inventory->installationRequest(moduleName(module), *equivalent);
    if (!request) co_return tl::unexpected(converted(request.error()));
    // The call succeeded but gave no request, so there is nothing to download: this counts as
    // success and progress jumps straight to 1.
    if (!*request) {
        log_.notice("no installation request offered for %{public}s", key);
        if (progress) progress(1.0);
        co_return tl::expected<void, SpeechAssetError>{};
    }

    Installation task = spawn(defaultPool(), runInstallation(*request, progress, &env_.clock));
    // Nothing suspends between the lookup above and this insertion, so two callers on the executor
    // cannot both start an installation for one key.
    installations_.insert_or_assign(key, task);
    auto outcome = co_await task.value();
    co_await hop(env_.executor);
    // Erased on failure as well, so that a later call starts a new attempt instead of receiving
    // the old error.
    installations_.erase(key);
    if (!outcome) co_return outcome;
    log_.notice("installed speech assets for %{public}s", key);
    co_return outcome;
}

Task<tl::expected<void, SpeechAssetError>> SpeechAssetManager::runInstallation(
    std::shared_ptr<platform::AssetInstallationRequest> request, Progress progress, ContinuousClock* clock) {
    TaskHandle<void> reporter = spawn(defaultPool(), reportProgress(request, progress, clock));
    auto downloaded = co_await request->downloadAndInstall();
    // The reporter is cancelled and then awaited before the final 1.0, so a late poll cannot
    // report a smaller fraction after completion. A failed download ends without that 1.0.
    reporter.cancel();
    co_await reporter.value();
    if (!downloaded) co_return tl::unexpected(converted(downloaded.error()));
    if (progress) progress(1.0);
    co_return tl::expected<void, SpeechAssetError>{};
}

Task<void> SpeechAssetManager::reportProgress(std::shared_ptr<platform::AssetInstallationRequest> request,
                                              Progress progress, ContinuousClock* clock) {
    while (!isCancelled()) {
        // Keeps the reported value within the promised range: 1.02 from the request is passed on
        // as 1.0. The result of the sleep is ignored because the loop condition already ends the
        // polling on cancellation.
        if (progress) progress(std::clamp(request->fractionCompleted(), 0.0, 1.0));
        (void)co_await sleep(*clock, milliseconds(250));
    }
}

} // namespace quillotte
