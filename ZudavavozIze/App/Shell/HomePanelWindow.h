#pragma once

#include "DictationUI/Shell/MainWindowView.h"
#include "ZudavavozIze/Presentation/PresentationHosts.h"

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

    QWidget* window() const { return window_.get(); }
    MainWindowView* view() const { return view_; }
    void setEnvironment(const ViewEnvironment& environment);

private:
    MainWindowSelection& selection_;
    std::unique_ptr<QWidget> window_;
    MainWindowView* view_ = nullptr;
};

} // namespace quillotte
