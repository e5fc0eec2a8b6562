/*
 * Offers the platform's speech assets as asynchronous operations whose expected failures come back
 * as values instead of exceptions. A caller makes the manager once, can ask for the status of a
 * module and locale, and then reserves or installs. Reserving and installing are separate: install
 * does not reserve a locale, and reserve starts no download.
 */
#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationSpeech/Assets/SpeechAssetError.h"
#include "DictationSpeech/Assets/SpeechAssetModule.h"
#include "DictationSpeech/Assets/SpeechAssetStatus.h"
#include "Platform/Log/Logger.h"
#include "Platform/Speech/SpeechAssetInventory.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quillotte {

// Reports, reserves and installs the recogniser assets of a module and
// locale. Concurrent installs of one module and locale share the running
// installation. An actor: every operation runs on its serial executor.
class SpeechAssetManager : public std::enable_shared_from_this<SpeechAssetManager> {
public:
    // The executor and the clock are held by reference, so both must outlive the manager and its
    // running operations. The two platform services are shared.
    struct Environment {
        SerialExecutor& executor;
        ContinuousClock& clock;
        std::shared_ptr<platform::SpeechRecognitionSystem> system;
        std::shared_ptr<platform::SpeechAssetInventory> inventory;
    };
    // The fraction done, 0...1; called from any thread.
    using Progress = std::function<void(double)>;

    static std::shared_ptr<SpeechAssetManager> make(Environment environment);

    Task<SpeechAssetStatus> status(SpeechAssetModule module, std::string identifier);
    // Never gives up another locale to make room; at the limit the caller has to release one
    // first.
    Task<tl::expected<bool, SpeechAssetError>> reserve(std::string identifier);
    Task<bool> release(std::string identifier);
    Task<tl::expected<void, SpeechAssetError>> install(SpeechAssetModule module, std::string identifier,
                                                        Progress progress);

private:
    using Installation = TaskHandle<tl::expected<void, SpeechAssetError>>;
    explicit SpeechAssetManager(Environment environment);
    // Static, and given the clock by pointer, so the task on the pool touches no actor state.
    static Task<tl::expected<void, SpeechAssetError>> runInstallation(
        std::shared_ptr<platform::AssetInstallationRequest> request, Progress progress, ContinuousClock* clock);
    static Task<void> reportProgress(std::shared_ptr<platform::AssetInstallationRequest> request, Progress progress,
                                     ContinuousClock* clock);

    Environment env_;
    platform::Logger log_{"SpeechAssets"};
    // Running installations by "module/identifier"; an entry goes once its installation has ended,
    // whatever the outcome.
    std::map<std::string, Installation> installations_;
};

} // namespace quillotte
