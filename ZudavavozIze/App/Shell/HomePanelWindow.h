#pragma once

#include "DictationUI/Shell/MainWindowView.h"
#include "ZudavavozIze/Presentation/PresentationHosts.h"

#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace quillotte {

// The panel that drops from the tray icon: a frameless window near the
// tray that hosts the same content as the main window (container
// "panel"), sized from bodyMetrics. It never counts as an open window.
// Main thread.
class HomePanelWindow final : public HomePanelHosting {
public:
    HomePanelWindow(MainWindowSelection& selection, MainWindowView::Factories factories);
    ~HomePanelWindow() override;

    void show(std::optional<MainWindowItem> item) override;
    void hide() override;
    bool isShown() const override;

    // Set by the owner: where the tray icon is on screen, or none.
    std::function<std::optional<QRect>()> anchorRect;

    QWidget* window() const { return window_.get(); }
    MainWindowView* view() const { return view_; }
    void setEnvironment(const ViewEnvironment& environment);
    // Where a panel of `size` goes on a screen's `area` for the icon at `anchor`.
    static QRect placement(const QRect& area, const QSize& size, const std::optional<QRect>& anchor);

private:
    MainWindowSelection& selection_;
    std::unique_ptr<QWidget> window_;
    MainWindowView* view_ = nullptr;
};

} // namespace quillotte
