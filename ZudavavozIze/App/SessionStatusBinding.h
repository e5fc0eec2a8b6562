#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "ZudavavozIze/App/AppPill.h"
#include "ZudavavozIze/Audio/AudioDucker.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include <atomic>
#include <memory>
#include <string>

namespace quillotte {

class AppSettings;

// Follows the dictation session for what shows it and what it turns down:
// the pill draws each state, the ducker lowers other audio while the user
// speaks (when the setting asks for it), and the tray reads its symbol and
// title here. Main executor only; the observation holds it weakly.
class SessionStatusBinding final : public std::enable_shared_from_this<SessionStatusBinding> {
public:
    struct Dependencies {
        MainExecutor& main;
        // Outlives this object.
        AppSettings& settings;
        std::shared_ptr<DictationSessionCoordinator> coordinator;
        std::shared_ptr<AudioDucker> ducker;
        std::shared_ptr<AppPill> pill;
    };

    static std::shared_ptr<SessionStatusBinding> make(Dependencies dependencies);
    SessionStatusBinding(const SessionStatusBinding&) = delete;
    SessionStatusBinding& operator=(const SessionStatusBinding&) = delete;

    // Binds the ducker and the pill again at each change of the session from now on.
    void observeSession();
    void bindAudioDucker();
    std::string menuBarSymbolName() const;
    std::string menuBarAccessibilityTitle() const;

private:
    explicit SessionStatusBinding(Dependencies dependencies);

    Dependencies d_;
    // Whether the session listens with other audio turned down, as last
    // bound; the ducker's heartbeat asks it from the ducker's own thread.
    std::shared_ptr<std::atomic<bool>> listening_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace quillotte
