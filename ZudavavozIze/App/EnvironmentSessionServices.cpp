#include "ZudavavozIze/App/EnvironmentSessionServices.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationSpeech/SystemTranscriber/AppleTranscriberEngine.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"

namespace quillotte {

std::optional<std::string> EnvironmentSessionServices::pasteboardText() { return d_.pasteboard->string(); }

SecureFieldState EnvironmentSessionServices::secureFieldState() {
    return SecureFieldState{false, d_.gate.focusedFieldIsPassword()};
}

Task<void> EnvironmentSessionServices::moveCaretBack(std::int64_t characters) {
    std::shared_ptr<platform::KeyPoster> keys = d_.keys;
    co_await runBlocking(*d_.blocking, [keys, characters](std::stop_token) {
        const auto left = keys->keyCode(platform::NamedKey::leftArrow);
        if (!left) return;
        for (std::int64_t i = 0; i < characters; ++i) {
            if (!keys->post(*left, true) || !keys->post(*left, false)) return;
        }
    });
}

// C++ has no retroactive conformance: the engines, a library below the application, cannot take on the
// application's PreferredAudioFormatProviding, so the application answers for them here.
Task<std::optional<AudioFormat>> EnvironmentSessionServices::captureFormatFor(std::shared_ptr<SpeechEngine> engine) {
    if (std::dynamic_pointer_cast<WhisperEngine>(engine)) {
        const platform::AudioFormat& whisper = WhisperEngine::preferredFormat();
        co_return AudioFormat{whisper.sampleRate, int(whisper.channelCount)};
    }
    auto apple = std::dynamic_pointer_cast<AppleTranscriberEngine>(engine);
    if (!apple) co_return std::nullopt;
    std::optional<platform::AudioFormat> format = co_await apple->preferredFormat();
    if (!format || !format->isUsable()) co_return std::nullopt;
    co_return AudioFormat{format->sampleRate, int(format->channelCount)};
}

// The page opens as the other grant fixes open theirs: the desktop's own
// settings where it has the page, else our page that says the fix.
void EnvironmentSessionServices::openSettingsPage(SessionSettingsPage page) {
    if (page == SessionSettingsPage::microphonePrivacy) {
        d_.log.notice("the microphone is refused: allow this user to record in the sound settings");
        openSystemSettings(SystemSettingsLink::microphone);
    } else {
        d_.log.notice("keys cannot be watched: on Wayland add the user to the \"input\" group and log in again");
        openSystemSettings(SystemSettingsLink::inputMonitoring);
    }
}

void EnvironmentSessionServices::restartApplication() {
    if (auto relauncher = d_.relauncher.lock()) relauncher->relaunch();
}

} // namespace quillotte
