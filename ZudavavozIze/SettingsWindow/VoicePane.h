#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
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
        // Asks which model variant is recommended here and stores it in
        // recommendedVariant; gives what cancels the question.
        std::function<std::function<void()>()> askRecommendedVariant;
        // The application's data folder, where the voice recordings live.
        std::optional<std::filesystem::path> dataFolder;
        std::function<void()> showVoicePage;
        // What the engine in use can learn and how its custom model stands,
        // as the personalization coordinator publishes them.
        Observable<PersonalizationCapability>* capability = nullptr;
        Observable<CustomLanguageModelStatus>* customModelStatus = nullptr;
        // The phrases the speech model is told to listen for, read when the
        // pane is built.
        std::function<std::vector<std::string>()> listeningFor;
        // Rebuilds the engine's configuration after the learning switch moved.
        std::function<void()> applyEngineConfiguration;
    };

    explicit VoicePane(Services services, QWidget* parent = nullptr);
    ~VoicePane() override;

    // The recorded takes' seconds, added up.
    static double recordedSeconds(const std::filesystem::path& dataFolder);

private:
    void redrawDownloads();
    void redrawRecordings();
    void redrawLearning();
    void redrawEngine();
    // The engine the application runs by the settings as they are.
    std::string shownEngine() const;
    Services s_;
    std::function<void()> cancelRecommendation_;
    class Parts;
    std::unique_ptr<Parts> p_;
};

} // namespace quillotte
