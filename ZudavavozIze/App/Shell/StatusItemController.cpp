#include "ZudavavozIze/App/Shell/StatusItemController.h"

#include "ZudavavozIze/App/Tray/TrayIcon.h"
#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include <algorithm>

namespace quillotte {

StatusItemController::StatusItemController(TrayMenu& menu) : menu_(menu) {}

StatusItemController::~StatusItemController() = default;

std::string StatusItemController::toolTip(const std::string& label, const std::string& hint) {
    return label + "\n" + hint + "\n" + clickHint;
}

void StatusItemController::install() {
    if (icon_) return;
    icon_ = std::make_unique<TrayIcon>();
    icon_->setMenu(menu_);
    icon_->setLeftClickHandler([this] {
        if (onLeftClick) onLeftClick();
    });
    icon_->show();
    log_.notice("status item installed, tray available %{bool,public}d", TrayIcon::isTrayAvailable());
}

void StatusItemController::uninstall() {
    if (!icon_) return;
    icon_.reset();
    log_.notice("status item removed");
}

void StatusItemController::setSymbol(const std::string& name, const std::string& label, const std::string& hint) {
    if (!icon_) return;
    const std::string tip = toolTip(label, hint);
    if (name == icon_->symbol() && tip == icon_->toolTip()) return;
    icon_->setSymbol(name);
    icon_->setToolTip(tip);
    std::string oneLine = tip;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    log_.info("status item %{public}s: %{public}s", name, oneLine);
}

} // namespace quillotte
