/*
 * Owns the tray icon between install and uninstall and passes the application's state on to it.
 * The icon pointer doubles as the installed flag, so a second install, a second uninstall, or a
 * symbol set while there is no icon does nothing.
 */
#include "ZudavavozIze/App/Shell/StatusItemController.h"

#include "ZudavavozIze/App/Tray/TrayIcon.h"
#include "ZudavavozIze/App/Tray/TrayMenu.h"

namespace quillotte {

StatusItemController::StatusItemController(TrayMenu& menu) : menu_(menu) {}

StatusItemController::~StatusItemController() = default;

void StatusItemController::install() {
    if (icon_) return;
    icon_ = std::make_unique<TrayIcon>();
    icon_->setMenu(menu_);
    icon_->setLeftClickHandler([this] {
        if (onLeftClick) onLeftClick();
    });
    icon_->show();
    // A desktop without a tray shows the icon nowhere: "installed" alone would report that failure as success.
    log_.notice("status item installed, tray available %{bool,public}d", TrayIcon::isTrayAvailable());
}

void StatusItemController::uninstall() {
    if (!icon_) return;
    icon_.reset();
    label_.clear();
    log_.notice("status item removed");
}

void StatusItemController::setSymbol(const std::string& name, const std::string& label) {
    if (!icon_) return;
    // The tooltip is compared as well because install sets none: a new icon already has the symbol
    // "waveform", so symbol and label alone could match and leave the tooltip unset.
    if (name == icon_->symbol() && label == label_ && icon_->toolTip() == toolTipText) return;
    label_ = label;
    icon_->setSymbol(name);
    icon_->setToolTip(toolTipText);
    log_.info("status item %{public}s: %{public}s; tooltip: %{public}s", name, label, toolTipText);
}

} // namespace quillotte
