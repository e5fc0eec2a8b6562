/*
 * Hosts the main window's view in a frameless tool window, placed by the tray icon or in the
 * corner of the screen. `show` picks the page, asks for size and anchor afresh, and fits the
 * window to the primary screen. `onVisibilityChange` is called only when the visibility really
 * changes.
 */
#include "ZudavavozIze/App/Shell/HomePanelWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace quillotte {

// The `std::max` in the clamp keeps its upper bound from falling below the lower one on a narrow
// area, where `std::clamp` would be undefined.
QRect HomePanelWindow::placement(const QRect& area, const QSize& size, const std::optional<QRect>& anchor) {
    constexpr int gap = 8;
    if (!anchor) return QRect(QPoint(area.right() - size.width() - gap, area.bottom() - size.height() - gap), size);
    // Centred on the icon, kept on the screen; under an icon at the top of the
    // screen, over one at the bottom.
    const int x = std::clamp(anchor->center().x() - size.width() / 2, area.left() + gap,
                             std::max(area.left() + gap, area.right() - size.width() - gap));
    const bool below = anchor->center().y() < area.center().y();
    // With an icon whose bottom is 23, the panel starts at 31; on a short screen it moves up over
    // the icon instead of running off the bottom.
    const int y = below ? std::min(anchor->bottom() + gap, area.bottom() - size.height())
                        : std::max(anchor->top() - gap - size.height(), area.top());
    return QRect(QPoint(x, y), size);
}

HomePanelWindow::HomePanelWindow(MainWindowSelection& selection, MainWindowView::Factories factories)
    : selection_(selection), window_(std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint)) {
    window_->setObjectName("panel");
    // Never shown (no frame); it tells the panel from the main window.
    window_->setWindowTitle(QStringLiteral("Quillotte panel"));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window is the view's parent and frees it.
    view_ = new MainWindowView(selection_, MainWindowPresenter::panel, std::move(factories), window_.get());
    layout->addWidget(view_);
}

HomePanelWindow::~HomePanelWindow() = default;

void HomePanelWindow::show(std::optional<MainWindowItem> item) {
    if (item) selection_.item.set(*item);
    // Without metrics the size is 1080 by 732, the 52 of chrome added to the 680.
    const PanelBody body = bodyMetrics ? bodyMetrics() : PanelBody{1080, 680, 52};
    QSize size(int(body.contentWidth), int(body.contentHeight + body.chromeHeight));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Leaves the 8 of `placement` on both sides: an area of 1024 by 768 cuts 1080 by 732 to
        // 1008 by 732.
        size = size.boundedTo(area.size() - QSize(16, 16));
        window_->setGeometry(placement(area, size, anchorRect ? anchorRect() : std::nullopt));
    } else {
        window_->resize(size);
    }
    // Read before showing, as the answer is always true afterwards.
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
