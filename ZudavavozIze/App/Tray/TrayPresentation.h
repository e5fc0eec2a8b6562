#pragma once

#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/Tray/TrayIcon.h"

#include <memory>

namespace quillotte {

// Keeps the tray icon showing the composition root's symbol and, in its
// tooltip, the accessibility title above the trigger's hint (what to hold,
// or what is missing). Follows every change of what they read. Main
// executor only; made with make() so the observation can hold it weakly.
class TrayPresentation : public std::enable_shared_from_this<TrayPresentation> {
public:
    static std::shared_ptr<TrayPresentation> make(std::shared_ptr<AppEnvironment> environment, TrayIcon& icon);

    // Shows the icon (logging whether the desktop has a tray) and follows.
    void apply();

    static std::string toolTip(const std::string& title, const std::string& hint) { return title + "\n" + hint; }

private:
    TrayPresentation(std::shared_ptr<AppEnvironment> environment, TrayIcon& icon)
        : environment_(std::move(environment)), icon_(icon) {}
    void refresh();

    std::shared_ptr<AppEnvironment> environment_;
    TrayIcon& icon_;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
