#pragma once

#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Presentation/PresentationHosts.h"

#include <memory>
#include <string>

namespace quillotte {

class TrayIcon;
class TrayMenu;

// The application's icon in the desktop's tray (a status notifier, or an
// XEmbed tray): made when installed and gone when uninstalled. A left click
// runs onLeftClick; a right click opens the menu, whose rows are built
// afresh at each opening. The tooltip says only what the clicks do: the
// notices the user must be told are rows of that menu (the settings window
// tells of the clean-up model), so they are not repeated here. A tray icon has no
// accessibility label of its own: the state's label goes into the log
// line, and the symbol shows the state. Main thread; the menu outlives it.
class StatusItemController final : public StatusItemHosting {
public:
    static constexpr const char* toolTipText = "Quillotte. Click to open, right-click for the menu.";

    explicit StatusItemController(TrayMenu& menu);
    ~StatusItemController() override;

    void install() override;
    void uninstall() override;
    bool isInstalled() const override { return icon_ != nullptr; }
    void setSymbol(const std::string& name, const std::string& label) override;
    void setHighlighted(bool highlighted) override { highlighted_ = highlighted; }

    // The installed icon; null while not installed.
    TrayIcon* icon() const { return icon_.get(); }

private:
    TrayMenu& menu_;
    std::unique_ptr<TrayIcon> icon_;
    bool highlighted_ = false;
    std::string label_;
    platform::Logger log_{"StatusItem"};
};

} // namespace quillotte
