#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationCore/Speech/SpeechModelPreparationProgress.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/AppPill.h"
#include "ZudavavozIze/App/SpeechEngineServices.h"
#include "ZudavavozIze/SpeechModel/WhisperModelDownloading.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The speech engine of the process: the one the settings choose, warmed up
// (with the pill's notices while the model loads), switched when the choice
// changes or a Whisper model arrives, and the Whisper model's downloads.
// Main executor only; the warm-up keeps this object until it has ended, the
// downloads hold it weakly.
class SpeechEngineControl final : public std::enable_shared_from_this<SpeechEngineControl> {
public:
    struct Dependencies {
        MainExecutor& main;
        ContinuousClock& continuousClock;
        const WallClock& wallClock;
        // Outlives this object.
        AppSettings& settings;
        SpeechEngineServices engines;
        std::shared_ptr<AppPill> pill;
        // Whether a window or the panel of the application is on screen; none: never.
        std::function<bool()> isAppSurfaceVisible;
        // The engine built at start-up.
        std::shared_ptr<SpeechEngine> engine;
        // Hands each engine switched to to the session, before its warm-up.
        std::function<void(std::shared_ptr<SpeechEngine>)> adopt;
        // Tells whoever else follows the engine, once its warm-up is asked for.
        std::function<void(std::shared_ptr<SpeechEngine>)> follow;
        // What else the first dictation needs, loading beside the start: the
        // warm-up is over only once it has ended. Empty: nothing.
        std::function<Task<void>()> loadedAhead;
    };

    static std::shared_ptr<SpeechEngineControl> make(Dependencies dependencies);
    SpeechEngineControl(const SpeechEngineControl&) = delete;
    SpeechEngineControl& operator=(const SpeechEngineControl&) = delete;

    void warmUpSpeechEngine(bool announces, std::shared_ptr<SpeechEngine> engine);
    // Builds, hands on and warms the engine the settings now choose, unless
    // it is the one running.
    void switchSpeechEngine();
    // Keeps whisperModel current.
    WhisperModelDownloading& whisperModelDownloads() const { return *downloads_; }

    Observable<std::shared_ptr<SpeechEngine>, Notify::always> speechEngine;
    Observable<WhisperModelState> whisperModel{WhisperModelState::notDownloaded()};
    Observable<std::optional<std::string>> whisperRecommendedVariant;
    Observable<std::optional<SpeechModelPreparationProgress>> speechModelPreparation;
    // How the last warm-up of an engine ended; none while one runs, and
    // before the first.
    struct SpeechWarmUp {
        std::shared_ptr<SpeechEngine> engine;
        std::optional<std::string> failure;
    };
    Observable<std::optional<SpeechWarmUp>, Notify::always> speechWarmUp;

private:
    explicit SpeechEngineControl(Dependencies dependencies);
    bool isAppSurfaceVisible() const;
    void useEngine(std::shared_ptr<SpeechEngine> engine, bool logs);
    void useDownloadedWhisperModel();
    static Task<void> warmUp(std::shared_ptr<SpeechEngineControl> self, bool announces,
                             std::shared_ptr<SpeechEngine> engine);
    static Task<bool> preparingNotice(std::weak_ptr<SpeechEngineControl> weak, ContinuousClock* clock);

    Dependencies d_;
    platform::Logger log_{"Environment"};
    std::shared_ptr<WhisperModelDownloading> downloads_;
};

} // namespace quillotte
