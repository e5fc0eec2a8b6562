/*
 * Copies the environment's symbol and tooltip text to the tray icon under observation; a change
 * posts another refresh to the main executor, which reads the values and observes again. The
 * posted task holds the object weakly, so a pending refresh does not keep it alive.
 */
#include "ZudavavozIze/App/Tray/TrayPresentation.h"

#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>

namespace quillotte {

std::shared_ptr<TrayPresentation> TrayPresentation::make(std::shared_ptr<AppEnvironment> environment, TrayIcon& icon) {
    return std::shared_ptr<TrayPresentation>(new TrayPresentation(std::move(environment), icon));
}

void TrayPresentation::apply() {
    // Before show(), so the icon already has its symbol and tooltip when it appears.
    refresh();
    icon_.show();
    log_.notice("presentation %{public}s, status item %{bool,public}d",
                caseName(environment_->settings().presentationMode.get()), TrayIcon::isTrayAvailable());
}

void TrayPresentation::refresh() {
    std::weak_ptr<TrayPresentation> weak = weak_from_this();
    MainExecutor* main = environment_->services().main;
    struct Shown {
        std::string symbol;
        std::string toolTip;
    };
    const Shown shown = trackObservation(
        [this] {
            std::string tip = toolTip(environment_->menuBarAccessibilityTitle(), environment_->triggerHint());
            if (const auto& problem = environment_->storeProblem.get()) tip += "\n" + *problem;
            return Shown{environment_->menuBarSymbolName(), std::move(tip)};
        },
        [weak, main] {
            main->post([weak] {
                if (auto self = weak.lock()) self->refresh();
            });
        });
    // A change may leave both texts as they were; then the icon and the log are left alone. The
    // new observation is already in place by now.
    if (shown.symbol == icon_.symbol() && shown.toolTip == icon_.toolTip()) return;
    icon_.setSymbol(shown.symbol);
    icon_.setToolTip(shown.toolTip);
    // The log gets one line: "title\nhint" becomes "title hint".
    std::string oneLine = shown.toolTip;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    log_.info("status item %{public}s: %{public}s", shown.symbol, oneLine);
}

} // namespace quillotte
