#pragma once

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// The application's icon in the desktop's system tray (a status notifier
// or an XEmbed tray): a symbol drawn for its name and a tooltip of a few
// lines. It only shows what it is given. Needs the Qt application object;
// main thread only.
class TrayMenu;

class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Whether the desktop has a tray to show it in right now.
    static bool isTrayAvailable();

    // One of "waveform", "waveform.slash", "waveform.badge.mic",
    // "waveform.badge.exclamationmark"; another name draws the plain symbol.
    void setSymbol(const std::string& symbolName);
    void setToolTip(const std::string& text);
    void show();
    // The menu the icon opens; it outlives the icon's use of it.
    void setMenu(TrayMenu& menu);
    // Runs on a left click (a right click opens the menu).
    void setLeftClickHandler(std::function<void()> handler);
    // A short message from the icon (a balloon where the tray shows them).
    void showMessage(const std::string& title, const std::string& text);

    const std::string& symbol() const { return symbol_; }
    const std::string& toolTip() const { return toolTip_; }
    bool isVisible() const;
    // Where the icon is on screen; none when the tray does not say.
    std::optional<QRect> geometry() const;
    // The window the icon is drawn in where an XEmbed tray holds it (the
    // tray moves it among its other icons); none with a status notifier host.
    std::optional<std::uint64_t> nativeWindow() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::string symbol_;
    std::string toolTip_;
};

} // namespace quillotte
