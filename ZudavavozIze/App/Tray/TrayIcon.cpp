/*
 * Draws the tray symbols in code and shows them through Qt's tray icon. A symbol name passes
 * through setSymbol, which draws it on first use and takes it from a per-icon map afterwards. The
 * symbol and tooltip setters return early when nothing changed. The two geometry readers give no
 * value while Qt reports an empty rectangle.
 */
#include "ZudavavozIze/App/Tray/TrayIcon.h"

#include "ZudavavozIze/App/Tray/TrayMenuImpl.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <map>

namespace quillotte {

namespace {

// The waveform: five rounded bars; the variants add a slash or a badge.
QIcon drawSymbol(const std::string& name) {
    QIcon icon;
    // Each size is drawn afresh instead of scaled from one picture, so the thin bars stay clear at
    // 16 pixels.
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are on a grid of 16 by 16 units: at size 32 a unit is 2 pixels, so
        // the middle bar of 13 units is 26 pixels high.
        const double unit = size / 16.0;
        const double heights[] = {4, 9, 13, 8, 5};
        const QColor bar(0xe8, 0xe8, 0xe8);
        const QColor edge(0x30, 0x30, 0x30);
        // At least one pixel wide: at size 16 the outline would be 0.6 pixels, and is raised to 1;
        // at size 32 it is 1.2 and stays.
        painter.setPen(QPen(edge, std::max(1.0, unit * 0.6)));
        painter.setBrush(bar);
        for (int i = 0; i < 5; ++i) {
            const double width = 1.8 * unit;
            // Bars start every 2.9 units: the first at 1.4, the last at 1.4 + 4 × 2.9 = 13, ending
            // at 14.8, which leaves a near equal margin on both sides.
            const double x = (1.4 + i * 2.9) * unit;
            const double h = heights[i] * unit;
            painter.drawRoundedRect(QRectF(x, (size - h) / 2, width, h), width / 2, width / 2);
        }
        // A name that matches none of these branches gets the plain waveform, with no error.
        if (name == "waveform.slash") {
            // The same line twice: 3.2 units dark, then 1.6 units light on top, which leaves a
            // dark rim of 0.8 units on each side to set the slash off from the bars.
            painter.setPen(QPen(edge, 3.2 * unit, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(2 * unit, 14 * unit), QPointF(14 * unit, 2 * unit));
            painter.setPen(QPen(bar, 1.6 * unit, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(2 * unit, 14 * unit), QPointF(14 * unit, 2 * unit));
        } else if (name == "waveform.badge.mic" || name == "waveform.badge.exclamationmark") {
            const bool warning = name == "waveform.badge.exclamationmark";
            // Spans 9.5 to 15.5 units both ways, so its centre is 12.5, the x position of the
            // exclamation mark below.
            const QRectF badge(9.5 * unit, 9.5 * unit, 6 * unit, 6 * unit);
            painter.setPen(QPen(edge, std::max(1.0, unit * 0.6)));
            painter.setBrush(warning ? QColor(0xf0, 0xa0, 0x20) : QColor(0xe0, 0x40, 0x40));
            painter.drawEllipse(badge);
            if (warning) {
                painter.setPen(QPen(edge, 1.2 * unit, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(12.5 * unit, 11 * unit), QPointF(12.5 * unit, 13 * unit));
                painter.drawPoint(QPointF(12.5 * unit, 14.2 * unit));
            }
        }
        // Ends the painting before the pixmap is handed to the icon; the painter would otherwise
        // still be active on it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

struct TrayIcon::Impl {
    QSystemTrayIcon icon;
    // Entries are kept until the icon is destroyed, so the map grows by one for each distinct
    // symbol name.
    std::map<std::string, QIcon> drawn;
};

// Sets a symbol at once, so the icon has a picture before anyone calls show.
TrayIcon::TrayIcon() : d(std::make_unique<Impl>()) { setSymbol("waveform"); }

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::setSymbol(const std::string& symbolName) {
    if (symbolName == symbol_) return;
    symbol_ = symbolName;
    // Drawn once per symbol: a new icon each time the state changes left its
    // pixmaps in Qt's pixmap cache, a few kilobytes a dictation.
    auto drawn = d->drawn.find(symbolName);
    if (drawn == d->drawn.end()) drawn = d->drawn.emplace(symbolName, drawSymbol(symbolName)).first;
    d->icon.setIcon(drawn->second);
}

void TrayIcon::setToolTip(const std::string& text) {
    if (text == toolTip_) return;
    toolTip_ = text;
    d->icon.setToolTip(QString::fromStdString(text));
}

void TrayIcon::show() { d->icon.show(); }

// Qt does not take ownership of a context menu, so the menu has to outlive this icon.
void TrayIcon::setMenu(TrayMenu& menu) { d->icon.setContextMenu(&menu.d->menu); }

void TrayIcon::showMessage(const std::string& title, const std::string& text) {
    // Reuses the current symbol as the message's picture; 5000 is in milliseconds, and the desktop
    // may treat it as a hint only.
    d->icon.showMessage(QString::fromStdString(title), QString::fromStdString(text), d->icon.icon(), 5000);
}

void TrayIcon::setLeftClickHandler(std::function<void()> handler) {
    // Drops every earlier connection to this signal first, so a new handler replaces the old one
    // and a click does not run both.
    QObject::disconnect(&d->icon, &QSystemTrayIcon::activated, nullptr, nullptr);
    QObject::connect(&d->icon, &QSystemTrayIcon::activated, [handler = std::move(handler)](auto reason) {
        // A second click soon after the first comes as a double click: it
        // is a click all the same (the panel opens, then closes).
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) && handler) handler();
    });
}

bool TrayIcon::isVisible() const { return d->icon.isVisible(); }

std::optional<std::uint64_t> TrayIcon::nativeWindow() const {
    const QRect shown = d->icon.geometry();
    // Without a known position there is nothing to compare the widgets with.
    if (shown.isEmpty()) return std::nullopt;
    // The toolkit keeps that window to itself; it is the top-level widget
    // of its own class that stands where the icon is.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 &&
            QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) == shown)
            return std::uint64_t(widget->winId());
    // Also reached when the icon has a position but no widget of that class stands exactly there.
    return std::nullopt;
}

std::optional<QRect> TrayIcon::geometry() const {
    const QRect rect = d->icon.geometry();
    if (rect.isEmpty()) return std::nullopt;
    return rect;
}

} // namespace quillotte
