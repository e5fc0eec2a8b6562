#include "DictationUI/Kit/TextBlock.h"

#include "DictationUI/Kit/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

TextBlock::TextBlock(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextBlock::TextBlock(const QString& text, const TextStyle& style, QWidget* parent) : TextBlock(parent) {
    text_ = text;
    style_ = style;
    setAccessibleName(text);
}

void TextBlock::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void TextBlock::setStyle(const TextStyle& style) {
    style_ = style;
    updateGeometry();
    update();
}

void TextBlock::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void TextBlock::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TextBlock::setColor(std::optional<QColor> color) {
    color_ = color;
    update();
}

double TextBlock::idealWidth() const {
    const QFontMetricsF metrics(Painting::font(style_));
    double widest = 0;
    for (const QString& paragraph : text_.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    return std::ceil(widest);
}

TextBlock::Layout TextBlock::layoutFor(double width) const {
    Layout layout;
    const QFont unscaled = Painting::font(style_);
    if (style_.lineLimit == 1) {
        const QString line = QString(text_).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const double natural = QFontMetricsF(unscaled).horizontalAdvance(line);
        if (natural > width && natural > 0) {
            layout.scale = std::max(style_.minimumScale, width / natural);
            // Glyph advances do not scale exactly with the size: step down until it fits.
            while (layout.scale > style_.minimumScale &&
                   QFontMetricsF(Painting::font(style_, layout.scale)).horizontalAdvance(line) > width)
                layout.scale = std::max(style_.minimumScale, layout.scale - 0.01);
        }
        const QFontMetricsF metrics(Painting::font(style_, layout.scale));
        QString shown = line;
        if (metrics.horizontalAdvance(line) > width + 0.01) {
            shown = metrics.elidedText(line, Qt::ElideRight, width);
            layout.truncated = true;
        }
        layout.lines.push_back(shown);
        layout.lineHeight = metrics.lineSpacing();
        layout.ascent = metrics.ascent();
        layout.height = text_.isEmpty() ? 0 : layout.lineHeight;
        return layout;
    }
    const QFontMetricsF metrics(unscaled);
    layout.lineHeight = metrics.lineSpacing();
    layout.ascent = metrics.ascent();
    QString text = text_;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout shaper(text, unscaled);
    shaper.beginLayout();
    for (;;) {
        QTextLine line = shaper.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, width));
        const bool lastAllowed = style_.lineLimit > 0 && static_cast<int>(layout.lines.size()) == style_.lineLimit - 1;
        const int end = line.textStart() + line.textLength();
        if (lastAllowed && end < text.size()) {
            QString rest = text.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            layout.lines.push_back(metrics.elidedText(rest, Qt::ElideRight, width));
            layout.truncated = true;
            break;
        }
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back() == QLatin1Char(' ')))
            piece.chop(1);
        layout.lines.push_back(piece);
    }
    shaper.endLayout();
    if (layout.lines.empty()) layout.lines.push_back(QString());
    const auto n = static_cast<double>(layout.lines.size());
    // An empty text keeps its place in a stack but takes no height.
    layout.height = text_.isEmpty() ? 0 : n * layout.lineHeight + (n - 1) * style_.lineSpacing;
    return layout;
}

double TextBlock::firstBaseline() const { return contentsMargins().top() + layoutFor(width()).ascent; }

QSize TextBlock::sizeHint() const {
    const double w = idealWidth();
    return {static_cast<int>(w), static_cast<int>(std::ceil(layoutFor(w).height))};
}

QSize TextBlock::minimumSizeHint() const {
    if (style_.lineLimit == 1) return {0, static_cast<int>(std::ceil(layoutFor(idealWidth()).height))};
    return {0, 0};
}

int TextBlock::heightForWidth(int width) const {
    // A layout asks at the width it has, but the block is never made wider
    // than its maximum: it wraps there, so that is the width to measure.
    return static_cast<int>(std::ceil(layoutFor(std::min(width, maximumWidth())).height));
}

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Layout layout = layoutFor(width());
    painter.setFont(Painting::font(style_, layout.scale));
    painter.setPen(color_.value_or(Painting::ink(style_, environment_)));
    const QFontMetricsF metrics(painter.font());
    double y = layout.ascent;
    for (const QString& line : layout.lines) {
        const double lineWidth = metrics.horizontalAdvance(line);
        double x = 0;
        if (alignment_ & Qt::AlignRight) x = width() - lineWidth;
        else if (alignment_ & Qt::AlignHCenter) x = (width() - lineWidth) / 2;
        painter.drawText(QPointF(x, y), line);
        y += layout.lineHeight + style_.lineSpacing;
    }
}

} // namespace quillotte
