#include "DictationUI/Kit/TextBlock.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Motion/NumericRoll.h"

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

TextBlock::~TextBlock() = default;

void TextBlock::setText(const QString& text) { setText(text, Change::instant); }

void TextBlock::setText(const QString& text, Change change) {
    if (text == text_) return;
    if (change == Change::numericRoll && !text_.isEmpty()) {
        previous_ = text_;
        if (!roll_) {
            roll_ = new AnimatedValue(0, this);
            connect(roll_, &AnimatedValue::changed, this, [this] {
                if (!roll_->isAnimating()) previous_.clear();
                update();
            });
        }
        rollReduced_ = environment_.reduceMotion;
        roll_->set(0);
        roll_->animateTo(1, NumericRoll::animation(rollReduced_));
    } else {
        previous_.clear();
        if (roll_) roll_->set(1);
    }
    text_ = text;
    forgetLayouts();
    setAccessibleName(text);
    updateGeometry();
    update();
}

bool TextBlock::isChanging() const { return roll_ && roll_->isAnimating() && !previous_.isEmpty(); }

void TextBlock::finishChange() {
    if (roll_) roll_->finish();
    previous_.clear();
    update();
}

void TextBlock::seekChangeForTesting(double seconds) {
    if (roll_) roll_->seekForTesting(seconds);
}

void TextBlock::setStyle(const TextStyle& style) {
    style_ = style;
    forgetLayouts();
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

void TextBlock::setDrawingOffset(QPointF offset) {
    drawingOffset_ = offset;
    update();
}

void TextBlock::setColor(std::optional<QColor> color) {
    color_ = color;
    update();
}

void TextBlock::forgetLayouts() {
    layouts_ = {};
    idealWidth_.reset();
}

double TextBlock::idealWidth() const {
    if (idealWidth_) return *idealWidth_;
    const QFont font = Painting::font(style_);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& paragraph : text_.split(QLatin1Char('\n'))) {
        if (style_.lineLimit == 1) {
            widest = std::max(widest, metrics.horizontalAdvance(paragraph));
            continue;
        }
        // Measured by the shaper that wraps it: its width of a line with
        // spaces can be a point wider than the font metrics' advance, and a
        // block given the smaller width broke a short name over two lines.
        QTextLayout shaper(paragraph, font);
        shaper.beginLayout();
        QTextLine line = shaper.createLine();
        if (line.isValid()) {
            line.setNumColumns(static_cast<int>(paragraph.size()));
            widest = std::max(widest, line.naturalTextWidth());
        }
        shaper.endLayout();
    }
    if (style_.maximumWidth > 0) widest = std::min(widest, style_.maximumWidth);
    idealWidth_ = std::ceil(widest);
    return *idealWidth_;
}

TextBlock::Layout TextBlock::layoutFor(double width) const {
    for (const auto& cached : layouts_)
        if (cached && cached->width == width) return cached->layout;
    Layout layout = computeLayout(width);
    layouts_[nextLayout_] = CachedLayout{width, layout};
    nextLayout_ = (nextLayout_ + 1) % layouts_.size();
    return layout;
}

TextBlock::Layout TextBlock::computeLayout(double width) const {
    if (style_.maximumWidth > 0) width = std::min(width, style_.maximumWidth);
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
    // Wrapped to the line limit, the text shrinks step by step down to the
    // minimum scale before its last line is cut.
    layout = wrappedAt(width, 1);
    while (layout.truncated && layout.scale > style_.minimumScale)
        layout = wrappedAt(width, std::max(style_.minimumScale, layout.scale - 0.01));
    return layout;
}

TextBlock::Layout TextBlock::wrappedAt(double width, double scale) const {
    Layout layout;
    layout.scale = scale;
    const QFont font = Painting::font(style_, scale);
    const QFontMetricsF metrics(font);
    layout.lineHeight = metrics.lineSpacing();
    layout.ascent = metrics.ascent();
    QString text = text_;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout shaper(text, font);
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
    painter.translate(drawingOffset_);
    const Layout layout = layoutFor(width());
    // Lines kept to a measure stay at the leading edge of a wider place.
    const double place = style_.maximumWidth > 0 ? std::min<double>(width(), style_.maximumWidth) : width();
    painter.setFont(Painting::font(style_, layout.scale));
    painter.setPen(color_.value_or(Painting::ink(style_, environment_)));
    if (isChanging() && style_.lineLimit == 1 && !layout.truncated) {
        paintRoll(painter, layout, place);
        return;
    }
    const QFontMetricsF metrics(painter.font());
    double y = layout.ascent;
    for (const QString& line : layout.lines) {
        const double lineWidth = metrics.horizontalAdvance(line);
        double x = 0;
        if (alignment_ & Qt::AlignRight)
            x = place - lineWidth;
        else if (alignment_ & Qt::AlignHCenter)
            x = (place - lineWidth) / 2;
        painter.drawText(QPointF(x, y), line);
        y += layout.lineHeight + style_.lineSpacing;
    }
}

void TextBlock::paintRoll(QPainter& painter, const Layout& layout, double place) {
    const QFontMetricsF metrics(painter.font());
    const QString shown = layout.lines.front();
    const QString old = QString(previous_).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double shownWidth = metrics.horizontalAdvance(shown);
    double x = 0;
    if (alignment_ & Qt::AlignRight)
        x = place - shownWidth;
    else if (alignment_ & Qt::AlignHCenter)
        x = (place - shownWidth) / 2;
    // The old text stands with its right edge on the new one's: places line
    // up from the right.
    const double oldX = x + shownWidth - metrics.horizontalAdvance(old);
    const double p = std::clamp(roll_->value(), 0.0, 1.0);
    const double y = layout.ascent;
    const double h = layout.lineHeight;
    painter.setClipRect(QRectF(0, 0, width(), std::max<double>(height(), h)));
    const std::u32string from = old.toStdU32String(), to = shown.toStdU32String();
    const std::vector<NumericRoll::Place> places = NumericRoll::places(from, to);
    const std::size_t n = places.size();
    const auto drawAt = [&](const std::u32string& line, std::size_t index, double left, double dy, double opacity) {
        painter.setOpacity(opacity);
        const double before = metrics.horizontalAdvance(QString::fromStdU32String(line.substr(0, index)));
        painter.drawText(QPointF(left + before, y + dy * h), QString::fromStdU32String(line.substr(index, 1)));
    };
    for (std::size_t k = 0; k < n; ++k) {
        const bool hasFrom = k + from.size() >= n, hasTo = k + to.size() >= n;
        const std::size_t fromIndex = k + from.size() - n, toIndex = k + to.size() - n;
        if (!places[k].changes()) {
            if (hasTo) drawAt(to, toIndex, x, 0, 1);
            continue;
        }
        if (hasFrom) drawAt(from, fromIndex, oldX, NumericRoll::leavingOffset(p, rollReduced_), 1 - p);
        if (hasTo) drawAt(to, toIndex, x, NumericRoll::enteringOffset(p, rollReduced_), p);
    }
    painter.setOpacity(1);
}

} // namespace quillotte
