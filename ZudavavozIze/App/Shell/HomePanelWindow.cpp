#include "ZudavavozIze/App/Shell/HomePanelWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace quillotte {

HomePanelWindow::HomePanelWindow(MainWindowSelection& selection, MainWindowView::Factories factories)
    : selection_(selection), window_(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint)) {
    window_->setObjectName("panel");
    window_->setWindowTitle(QStringLiteral("Quillotte"));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new MainWindowView(selection_, MainWindowPresenter::panel, std::move(factories), window_.get());
    layout->addWidget(view_);
}

HomePanelWindow::~HomePanelWindow() = default;

void HomePanelWindow::show(std::optional<MainWindowItem> item) {
    if (item) selection_.item.set(*item);
    const PanelBody body = bodyMetrics ? bodyMetrics() : PanelBody{1080, 680, 52};
    QSize size(int(body.contentWidth), int(body.contentHeight + body.chromeHeight));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        size = size.boundedTo(area.size() - QSize(16, 16));
        // Beside the tray: the trailing edge of the screen, the tray's side.
        window_->setGeometry(QRect(QPoint(area.right() - size.width() - 8, area.bottom() - size.height() - 8), size));
    } else {
        window_->resize(size);
    }
    const bool wasShown = window_->isVisible();
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (!wasShown && onVisibilityChange) onVisibilityChange(true);
}

void HomePanelWindow::hide() {
    if (!window_->isVisible()) return;
    window_->hide();
    if (onVisibilityChange) onVisibilityChange(false);
}

bool HomePanelWindow::isShown() const { return window_->isVisible(); }

void HomePanelWindow::setEnvironment(const ViewEnvironment& environment) { view_->setEnvironment(environment); }

} // namespace quillotte
