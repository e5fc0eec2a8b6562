#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/SpeechModel/WhisperModelDownloading.h"
#include "ZudavavozIze/App/WhisperModelProviding.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <functional>
#include <memory>

namespace quillotte {

// Downloads the Whisper model through the model provider and publishes its
// state (downloading with progress, ready, failed) in the observable it is
// given. Main executor only; the download's tasks hold it weakly.
class WhisperModelDownloads final : public WhisperModelDownloading,
                                    public std::enable_shared_from_this<WhisperModelDownloads> {
public:
    struct Dependencies {
        MainExecutor& main;
        // None: nothing is ever downloaded; a download fails at once with
        // `noProviderText`.
        std::shared_ptr<WhisperModelProviding> models;
        // Outlives this object.
        Observable<WhisperModelState>& state;
        // Called on the main executor once a downloaded model is in place.
        std::function<void()> downloaded;
    };

    static constexpr const char* noProviderText =
        "The download could not start: this copy of Quillotte has no Whisper speech engine.";

    static std::shared_ptr<WhisperModelDownloads> make(Dependencies dependencies);

    void download() override;
    void refresh() override;

private:
    explicit WhisperModelDownloads(Dependencies dependencies);
    static Task<void> run(std::weak_ptr<WhisperModelDownloads> weak);

    Dependencies d_;
    platform::Logger log_{"Environment"};
};

} // namespace quillotte
