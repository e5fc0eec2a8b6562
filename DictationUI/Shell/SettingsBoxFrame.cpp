#include "DictationUI/Shell/SettingsBoxFrame.h"

#include "DictationUI/Kit/Painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace quillotte {

namespace {

QPainterPath roundedPath(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, SettingsBoxFrame::cornerRadius, SettingsBoxFrame::cornerRadius);
    return path;
}

// One pass of a box blur over the alpha channel, along rows or columns.
void boxBlur(std::vector<float>& alpha, int width, int height, int radius, bool rows) {
    std::vector<float> line(std::size_t(rows ? width : height));
    const int count = rows ? height : width;
    const int length = rows ? width : height;
    for (int i = 0; i < count; ++i) {
        auto at = [&](int j) -> float& {
            return rows ? alpha[std::size_t(i * width + j)] : alpha[std::size_t(j * width + i)];
        };
        double sum = 0;
        for (int j = -radius; j <= radius; ++j) sum += (j >= 0 && j < length) ? at(j) : 0;
        for (int j = 0; j < length; ++j) {
            line[std::size_t(j)] = float(sum / (2 * radius + 1));
            const int out = j - radius, in = j + radius + 1;
            if (out >= 0) sum -= at(out);
            if (in < length) sum += at(in);
        }
        for (int j = 0; j < length; ++j) at(j) = line[std::size_t(j)];
    }
}

// The margin around a box that holds its shadow.
constexpr int shadowMargin = int(2 * SettingsBoxFrame::shadowRadius);

// The shadow of a rounded box of `size`: black, blurred over the shadow's
// radius (a Gaussian of half that deviation, which three box blurs come
// close to), with the shadow's margin on every side. Made once per size.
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
    std::vector<float> alpha(std::size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) alpha[std::size_t(y * width + x)] = float(qAlpha(shape.pixel(x, y)));
    const int pass = int(std::round(SettingsBoxFrame::shadowRadius / 2));
    for (int i = 0; i < 3; ++i) {
        boxBlur(alpha, width, height, pass, true);
        boxBlur(alpha, width, height, pass, false);
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(alpha[std::size_t(y * width + x)]))));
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
