/*
 * Looks an application's icon up once, at construction, and paints either that icon or a
 * placeholder symbol. iconFor() reads the Icon value of the desktop entry and takes it as a file
 * path or a theme name. The environment affects only the placeholder's ink; a found icon is
 * painted without it.
 */
#include "DictationUI/Kit/AppIconView.h"

#include "DictationUI/Kit/DesktopEntry.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/ApplicationIcon.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTextStream>

#include <map>

namespace quillotte {


std::optional<QIcon> AppIconView::iconFor(const QString& bundleIdentifier) {
    static std::map<QString, std::optional<QIcon>> cache;
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    if (const auto it = cache.find(bundleIdentifier); it != cache.end()) return it->second;
    std::optional<QIcon> icon;
    // The application's desktop entry stands in for the workspace's lookup by bundle identifier.
    const QString entry = DesktopEntry::locate(bundleIdentifier);
    if (!entry.isEmpty()) {
        const QString name = DesktopEntry::value(entry, QStringLiteral("Icon"));
        QIcon found;
        if (QDir::isAbsolutePath(name) && QFile::exists(name)) found = QIcon(name);
        else if (!name.isEmpty()) found = QIcon::fromTheme(name);
        // A theme without the named icon gives a null QIcon. Storing it would make the view count
        // as having an icon, and it would paint nothing where the placeholder belongs.
        if (!found.isNull()) icon = found;
    }
    // Dictations into Quillotte's own windows are recorded under its id, or
    // under its window class where no desktop entry is installed.
    if (!icon && (bundleIdentifier == QLatin1String(ApplicationIcon::themeName) ||
                  bundleIdentifier == QStringLiteral("quillotte")))
        icon = ApplicationIcon::icon();
    // Misses are stored too, so an application installed while this process runs keeps its
    // placeholder until the next start.
    cache.emplace(bundleIdentifier, icon);
    return icon;
}

AppIconView::AppIconView(const QString& bundleIdentifier, double size, QWidget* parent)
    : QWidget(parent), icon_(iconFor(bundleIdentifier)), size_(size) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    // Decorative: the row's texts name the application.
    hideFromAccessibility(*this);
}

void AppIconView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize AppIconView::sizeHint() const {
    // Rounded up to whole pixels: a size of 16.5 gives a 17 pixel square, the same one
    // toAlignedRect() yields in paintEvent(), so the icon's edge is not cut off.
    const int s = static_cast<int>(std::ceil(size_));
    return {s, s};
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, size_, size_);
    if (icon_) {
        icon_->paint(&painter, frame.toAlignedRect());
        return;
    }
    SymbolImage::paint(painter, frame, "app.dashed",
                       Painting::primary(environment_, EditorialType::quietInkOpacity(environment_.increaseContrast)));
}

} // namespace quillotte
