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
// afresh at each opening. The tooltip holds the label of the state, the
// trigger's hint and what the clicks do. Main thread; the menu outlives it.
class StatusItemController final : public StatusItemHosting {
public:
    static constexpr const char* clickHint = "Click to open, right-click for the menu.";

    explicit StatusItemController(TrayMenu& menu);
    ~StatusItemController() override;

    void install() override;
    void uninstall() override;
    bool isInstalled() const override { return icon_ != nullptr; }
    void setSymbol(const std::string& name, const std::string& label, const std::string& hint) override;
    void setHighlighted(bool highlighted) override { highlighted_ = highlighted; }

    // The installed icon; null while not installed.
    TrayIcon* icon() const { return icon_.get(); }
    static std::string toolTip(const std::string& label, const std::string& hint);

private:
    TrayMenu& menu_;
    std::unique_ptr<TrayIcon> icon_;
    bool highlighted_ = false;
    platform::Logger log_{"StatusItem"};
};

} // namespace quillotte
