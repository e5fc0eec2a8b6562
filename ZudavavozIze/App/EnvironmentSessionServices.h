#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "Platform/Input/KeyPoster.h"
#include "Platform/Log/Logger.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "ZudavavozIze/App/AppRelaunching.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"
#include "ZudavavozIze/Session/SessionDesktop.h"
#include "ZudavavozIze/Session/SessionHost.h"

#include <memory>

namespace quillotte {

// The desktop and the application as the dictation session sees them: the
// pasteboard, the focused field's grants and keys, the engines' capture
// formats, the settings page for a refused grant and the relaunch.
class EnvironmentSessionServices final : public SessionDesktop, public SessionHost {
public:
    struct Dependencies {
        std::shared_ptr<platform::Pasteboard> pasteboard;
        AccessibilityGate gate;
        std::shared_ptr<platform::KeyPoster> keys;
        BlockingPool* blocking = nullptr;
        std::weak_ptr<AppRelaunching> relauncher;
        platform::Logger log;
    };
    explicit EnvironmentSessionServices(Dependencies dependencies) : d_(std::move(dependencies)) {}

    std::optional<std::string> pasteboardText() override;
    SecureFieldState secureFieldState() override;
    // Presses Left as often as asked, on the blocking pool (each press waits
    // for the X server).
    Task<void> moveCaretBack(std::int64_t characters) override;

    // The capture format follows the engine in use (asked anew at every
    // preparation), so a replaced engine gets its own format.
    Task<std::optional<AudioFormat>> captureFormatFor(std::shared_ptr<SpeechEngine> engine) override;
    void openSettingsPage(SessionSettingsPage page) override;
    void restartApplication() override;

private:
    Dependencies d_;
};

} // namespace quillotte
