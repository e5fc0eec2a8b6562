#include "DictationUI/Shell/SidebarRowLabel.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

// The kind mark of the normal rules, at its size of 17 points, centred in
// the icon frame.
void paintNormalRulesMark(QPainter& painter, const QRectF& frame, const QColor& tint,
                          const ViewEnvironment& environment) {
    constexpr double side = 17;
    const QRectF square(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    KindMarkPainter::Style style;
    style.ink = tint;
    style.background = Painting::resolve(ColorToken::windowBackground, environment);
    style.emphasized = KindMarkPainter::isEmphasized(environment.boldText, environment.increaseContrast);
    KindMarkPainter::paint(painter, KindMarkKind::normalRules(), square, style);
}

} // namespace

SidebarRowLabel::SidebarRowLabel(std::string title, SidebarEntry::Icon icon, double rowHeight, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), icon_(std::move(icon)), rowHeight_(rowHeight),
      hoverShown_(new AnimatedValue(0, this)) {
    setAttribute(Qt::WA_Hover);
    connect(hoverShown_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(QString::fromStdString(title_));
}

void SidebarRowLabel::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void SidebarRowLabel::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    if (environment_.reduceMotion)
        hoverShown_->set(hovered ? 1 : 0);
    else
        hoverShown_->animateTo(hovered ? 1 : 0, PillMotion::quickFade);
    update();
}

double SidebarRowLabel::hoverFill() const { return hoverHighlights_ ? std::clamp(hoverShown_->value(), 0.0, 1.0) : 0; }

void SidebarRowLabel::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    updateGeometry();
    update();
}

double SidebarRowLabel::scaledRowHeight() const { return rowHeight_ * environment_.dynamicTypeScale; }

int SidebarRowLabel::linesFor(double titleWidth) const {
    const QFont font = Painting::font(EditorialStyles::sidebarSerif(environment_));
    QTextLayout layout(QString::fromStdString(title_), font);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, titleWidth));
        ++lines;
    }
    layout.endLayout();
    return std::clamp(lines, 1, 2);
}

int SidebarRowLabel::heightForWidth(int width) const {
    const QFontMetricsF metrics(Painting::font(EditorialStyles::sidebarSerif(environment_)));
    const double titleWidth = width - 2 * highlightInsetX - iconFrameWidth - iconSpacing;
    const double text = metrics.lineSpacing() * linesFor(titleWidth);
    return int(std::ceil(std::max(scaledRowHeight(), text) + 2 * highlightInsetY));
}

QSize SidebarRowLabel::sizeHint() const { return {190, heightForWidth(190)}; }

QRectF SidebarRowLabel::highlightRect() const { return QRectF(rect()); }

QRectF SidebarRowLabel::labelRect() const {
    return highlightRect().adjusted(highlightInsetX, highlightInsetY, -highlightInsetX, -highlightInsetY);
}

void SidebarRowLabel::resizeEvent(QResizeEvent*) {
    lines_ = linesFor(labelRect().width() - iconFrameWidth - iconSpacing);
}

void SidebarRowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool filled = selected_ || hoverFill() > 0;
    if (filled) {
        QPainterPath path;
        path.addRoundedRect(highlightRect(), highlightRadius, highlightRadius);
        const QColor fill = selected_ ? Painting::resolve(ColorToken::selectionFill, environment_)
                                      : Painting::primary(environment_, 0.1 * hoverFill());
        painter.fillPath(path, fill);
    }
    const QColor iconTint = selected_ ? Painting::resolve(ColorToken::onInk, environment_)
                                      : Painting::resolve(ColorToken::brandGraphic, environment_);
    const QColor titleTint = selected_ ? iconTint : Painting::primary(environment_);
    const QRectF label = labelRect();
    const QRectF iconFrame(label.left(), label.center().y() - iconFrameHeight / 2, iconFrameWidth, iconFrameHeight);
    if (const std::string* name = icon_.symbolName()) {
        const QSizeF size = SymbolImage::sizeFor(symbolPointSize * 0.8);
        const QRectF symbol(iconFrame.center().x() - size.width() / 2, iconFrame.center().y() - size.height() / 2,
                            size.width(), size.height());
        SymbolImage::paint(painter, symbol, *name, iconTint);
    } else {
        paintNormalRulesMark(painter, iconFrame, iconTint, environment_);
    }
    const QFont font = Painting::font(EditorialStyles::sidebarSerif(environment_));
    painter.setFont(font);
    painter.setPen(titleTint);
    const QRectF titleRect(iconFrame.right() + iconSpacing, label.top(),
                           label.right() - iconFrame.right() - iconSpacing, label.height());
    const QFontMetricsF metrics(font);
    QString text = QString::fromStdString(title_);
    if (lines_ == 1) text = metrics.elidedText(text, Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
}

void SidebarRowLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onChoose) onChoose();
}

void SidebarRowLabel::enterEvent(QEnterEvent*) { setHovered(true); }
void SidebarRowLabel::leaveEvent(QEvent*) { setHovered(false); }

} // namespace quillotte
