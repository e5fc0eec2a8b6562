#pragma once

#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

namespace platform {
class X11Connection;
}

// Finds the desktop's settings window for the guide card: our own help
// page while it is on screen, else the largest mapped client window whose
// WM_CLASS names a settings program. Clients come from the window manager's
// _NET_CLIENT_LIST (its frames have no class), or from the root's children
// when no window manager runs. The screens are Qt's
// (their available geometry is the visible frame). Main thread; the X
// connection is its own.
class DesktopSettingsWindowLocator final : public SettingsWindowLocating {
public:
    explicit DesktopSettingsWindowLocator(std::vector<std::string> ownerNames);
    ~DesktopSettingsWindowLocator() override;
    void setHelpPage(QWidget* page) { helpPage_ = page; }
    std::optional<Located> locate() override;

private:
    std::vector<SetupGuidePlacement::ListedWindow> listWindows();
    std::vector<std::string> ownerNames_;
    QPointer<QWidget> helpPage_;
    std::unique_ptr<platform::X11Connection> x11_;
};

} // namespace quillotte
