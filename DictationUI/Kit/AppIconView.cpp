#include "DictationUI/Kit/AppIconView.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTextStream>

#include <map>

namespace quillotte {

namespace {
// The Icon= key of the desktop entry's main group.
QString iconNameIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool mainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            mainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (mainGroup && line.startsWith(QStringLiteral("Icon="))) return line.mid(5).trimmed();
    }
    return {};
}
} // namespace

std::optional<QIcon> AppIconView::iconFor(const QString& bundleIdentifier) {
    static std::map<QString, std::optional<QIcon>> cache;
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    // An identifier is a file name, never a path.
    if (bundleIdentifier.contains(QLatin1Char('/')) || bundleIdentifier.startsWith(QLatin1Char('.'))) return std::nullopt;
    if (const auto it = cache.find(bundleIdentifier); it != cache.end()) return it->second;
    std::optional<QIcon> icon;
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, bundleIdentifier + ".desktop");
    if (!entry.isEmpty()) {
        const QString name = iconNameIn(entry);
        QIcon found;
        if (QDir::isAbsolutePath(name) && QFile::exists(name)) found = QIcon(name);
        else if (!name.isEmpty()) found = QIcon::fromTheme(name);
        if (!found.isNull()) icon = found;
    }
    cache.emplace(bundleIdentifier, icon);
    return icon;
}

AppIconView::AppIconView(const QString& bundleIdentifier, double size, QWidget* parent)
    : QWidget(parent), icon_(iconFor(bundleIdentifier)), size_(size) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    // Decorative: the row's texts name the application.
    setAccessibleName(QString());
}

void AppIconView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize AppIconView::sizeHint() const {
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
