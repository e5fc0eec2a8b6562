#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "Platform/Log/Logger.h"
#include "Platform/Workspace/LoginItem.h"
#include "Platform/Workspace/ProcessLauncher.h"

#include <memory>

namespace quillotte {

class AppSettings;

// Keeps the login item in step with the "launch at login" setting. Main
// executor only; the observation holds it weakly.
class LoginItemSync final : public std::enable_shared_from_this<LoginItemSync> {
public:
    struct Dependencies {
        MainExecutor& main;
        // Outlives this object.
        AppSettings& settings;
        // Either none: nothing is registered.
        std::shared_ptr<platform::LoginItem> loginItem;
        std::shared_ptr<platform::ProcessLauncher> launcher;
    };

    static std::shared_ptr<LoginItemSync> make(Dependencies dependencies);
    LoginItemSync(const LoginItemSync&) = delete;
    LoginItemSync& operator=(const LoginItemSync&) = delete;

    // Applies the setting now and at each change from now on.
    void observeLoginSetting();
    void applyLoginItem();

private:
    explicit LoginItemSync(Dependencies dependencies);

    Dependencies d_;
    platform::Logger log_{"Environment"};
};

} // namespace quillotte
