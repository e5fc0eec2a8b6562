#include "DictationUI/Shell/SettingsBoxFrame.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/ShadowBlur.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace quillotte {

namespace {

QPainterPath roundedPath(const QRectF& rect) { return RoundedShapes::continuous(rect, SettingsBoxFrame::cornerRadius); }

// The margin around a box that holds its shadow.
constexpr int shadowMargin = int(2 * SettingsBoxFrame::shadowRadius);

// The shadow of a rounded box of `size`: black, blurred over the shadow's
// radius, with the shadow's margin on every side. Made once per size.
const QImage& shadowImage(const QSize& size) {
    static std::map<std::pair<int, int>, QImage> made;
    const auto key = std::make_pair(size.width(), size.height());
    if (auto found = made.find(key); found != made.end()) return found->second;
    if (made.size() > 8) made.clear();
    const int margin = shadowMargin;
    const int width = size.width() + 2 * margin, height = size.height() + 2 * margin;
    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedPath(QRectF(margin, margin, size.width(), size.height())), Qt::black);
    }
    QImage image = ShadowBlur::blurred(shape, SettingsBoxFrame::shadowRadius);
    return made.emplace(key, std::move(image)).first->second;
}

} // namespace

SettingsBoxFrame::SettingsBoxFrame(QWidget* content, std::function<void()> close, QWidget* parent)
    : QWidget(parent), content_(content), close_(std::move(close)) {
    setObjectName(QStringLiteral("settingsBox"));
    setAccessibleName(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content_);
    // Escape closes the box wherever the focus is in its window: the box
    // keeps the window's content from the user while it is shown.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (close_) close_();
    });
}

void SettingsBoxFrame::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void SettingsBoxFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedPath(QRectF(rect())), Painting::resolve(ColorToken::windowBackground, environment_));
}

void SettingsBoxFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content is clipped to the rounded rectangle.
    setMask(QRegion(roundedPath(QRectF(rect())).toFillPolygon().toPolygon()));
}

void SettingsBoxFrame::paintBackdrop(QPainter& painter, const QRect& area, const QRect& box, double opacity) {
    painter.fillRect(area, QColor::fromRgbF(0, 0, 0, float(backdropOpacity * opacity)));
    if (box.isEmpty()) return;
    const int margin = shadowMargin;
    painter.save();
    painter.setOpacity(shadowOpacity * opacity);
    painter.drawImage(box.topLeft() + QPoint(-margin, -margin + int(shadowOffsetY)), shadowImage(box.size()));
    painter.restore();
}

} // namespace quillotte
