#include "DictationUI/Editorial/EditorialPage.h"

#include "DictationUI/Kit/LayoutSwap.h"
#include "DictationUI/Kit/Painting.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace quillotte {

EditorialPage::EditorialPage(EditorialPageLayout layout, QWidget* parent)
    : QScrollArea(parent), layout_(layout), document_(new QWidget), column_(new QWidget(document_)),
      contentLayout_(new LeadingPullLayout(column_)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(static_cast<int>(std::lround(layout_.spacing)));
    // No alignment of the layout itself: an aligned layout takes the height
    // of its one-line size hint, which cuts wrapped text. The column is
    // given exactly the height the content needs at its width instead.
    column_->installEventFilter(this);
    setWidget(document_);
    setEnvironment(environment_);
}

void EditorialPage::addContent(QWidget* widget) {
    // Children that can grow take the column's width; the others stand at its leading edge.
    const bool grows = widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    contentLayout_->addWidget(widget, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
    relayout();
}

void EditorialPage::addPulledContent(QWidget* widget, int pull) {
    contentLayout_->addPulledWidget(widget, pull);
    // The column reaches past the content's edge by the pull, or the pulled
    // child would be cut there.
    contentLayout_->setContentsMargins(contentLayout_->overhang(), 0, 0, 0);
    relayout();
}

void EditorialPage::replaceContent(QWidget* content, QWidget* replacement) {
    swapInLayout(*contentLayout_, content, replacement);
    relayout();
}

EditorialPageLayout::Placement EditorialPage::placement() const {
    const double width = viewport()->width();
    const int inner = static_cast<int>(layout_.contentWidth(width));
    const int overhang = contentLayout_->overhang();
    const double contentHeight = contentLayout_->hasHeightForWidth() ? contentLayout_->heightForWidth(inner + overhang)
                                                                     : contentLayout_->sizeHint().height();
    return layout_.place(width, visibleHeight_, contentHeight);
}

void EditorialPage::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, Painting::resolve(ColorToken::windowBackground, environment));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    document_->setAutoFillBackground(false);
}

void EditorialPage::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The scroll view's own height: its visible area, not its content's. Qt Widgets have no geometry-change
    // modifier; the resize event is where a widget learns its laid-out size.
    visibleHeight_ = height();
    relayout();
}

bool EditorialPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == column_ && event->type() == QEvent::LayoutRequest) relayout();
    return QScrollArea::eventFilter(watched, event);
}

void EditorialPage::relayout() {
    const auto p = placement();
    document_->resize(static_cast<int>(viewport()->width()), static_cast<int>(std::ceil(p.documentHeight)));
    const int overhang = contentLayout_->overhang();
    column_->setGeometry(static_cast<int>(std::lround(p.content.x)) - overhang,
                         static_cast<int>(std::lround(p.content.y)), static_cast<int>(p.content.width) + overhang,
                         static_cast<int>(std::ceil(p.content.height)));
}

} // namespace quillotte
