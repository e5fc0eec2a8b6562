#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "Platform/Audio/AudioInputDevice.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;

// The Speech pane: which speech model listens, which microphone it uses,
// the voice recordings, the cloud slot and the large model's download. It
// only stores the choices; the settings window hands them to the running
// session. The microphone list is read each time the pane is built.
// Main thread.
class VoicePane final : public QWidget {
public:
    struct Services {
        AppSettings* settings = nullptr;
        std::function<std::vector<platform::AudioInputDevice>()> inputDevices;
        Observable<WhisperModelState>* whisperModel = nullptr;
        Observable<std::optional<std::string>>* recommendedVariant = nullptr;
        std::function<void()> downloadWhisperModel;
        // The application's data folder, where the voice recordings live.
        std::optional<std::filesystem::path> dataFolder;
        std::function<void()> showVoicePage;
    };

    explicit VoicePane(Services services, QWidget* parent = nullptr);
    ~VoicePane() override;

    // The recorded takes' seconds, added up.
    static double recordedSeconds(const std::filesystem::path& dataFolder);

private:
    void redrawDownloads();
    void redrawRecordings();
    Services s_;
    class Parts;
    std::unique_ptr<Parts> p_;
};

} // namespace quillotte
