#pragma once

#include "Platform/Panel/DesktopWindowList.h"
#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

// Finds the desktop's settings window for the guide card: our own help
// page while it is on screen, else the largest mapped client window whose
// class names a settings program, among the desktop's windows (the X
// server's when none are given). The screens are Qt's (their available
// geometry is the visible frame). Main thread.
class DesktopSettingsWindowLocator final : public SettingsWindowLocating {
public:
    explicit DesktopSettingsWindowLocator(std::vector<std::string> ownerNames,
                                          std::unique_ptr<platform::DesktopWindowList> windows = nullptr);
    ~DesktopSettingsWindowLocator() override;
    void setHelpPage(QWidget* page) { helpPage_ = page; }
    std::optional<Located> locate() override;

private:
    std::vector<SetupGuidePlacement::ListedWindow> listWindows();
    std::vector<std::string> ownerNames_;
    QPointer<QWidget> helpPage_;
    std::unique_ptr<platform::DesktopWindowList> windows_;
};

} // namespace quillotte
