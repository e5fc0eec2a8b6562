#pragma once

#include "DictationUI/Shell/MainWindowItem.h"
#include "DictationUI/Shell/MainWindowSelection.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// The tray icon as the presentation controller drives it. Main thread.
class StatusItemHosting {
public:
    virtual ~StatusItemHosting() = default;
    // Both idempotent.
    virtual void install() = 0;
    virtual void uninstall() = 0;
    virtual bool isInstalled() const = 0;
    // The symbol and the label that names the state; nothing while not
    // installed.
    virtual void setSymbol(const std::string& name, const std::string& label) = 0;
    // Marks the icon while the panel is shown.
    virtual void setHighlighted(bool highlighted) = 0;

    std::function<void()> onLeftClick;
};

// The panel that drops from the tray icon.
class HomePanelHosting {
public:
    virtual ~HomePanelHosting() = default;
    // With an item, that page is selected first.
    virtual void show(std::optional<MainWindowItem> item) = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;

    // Set by the owner: told true when the panel came on screen, false when it went.
    std::function<void(bool shown)> onVisibilityChange;
    // Set by the owner: the size of the panel's body.
    std::function<PanelBody()> bodyMetrics;
};

// The main window, made on first use and kept after it closes.
class MainWindowHosting {
public:
    virtual ~MainWindowHosting() = default;
    virtual MainWindowSelection& selection() = 0;
    // Brings the window forward, at a page when one is given.
    virtual void showMainWindow(std::optional<MainWindowItem> item) = 0;
    virtual bool isMainWindowShown() const = 0;
    virtual PanelBody panelBody() = 0;
};

} // namespace quillotte
