/*
 * Lays a step's picture, texts and extra content in one column and keeps a separate guide widget
 * aligned with the picture's frame. Because the guide may be a child of another widget, the layout
 * does not carry it: the move, resize, show and hide handlers set its position or visibility by
 * hand. A new environment passes through restyle(), which sets the text styles, picks guide or
 * symbol, and then places the guide.
 */
#include "DictationUI/Onboarding/StepLayoutView.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Onboarding/SetupStepLook.h"
#include "DictationUI/Onboarding/SetupStepViews.h"

#include <QVBoxLayout>

#include <cmath>

namespace quillotte {

StepLayoutView::StepLayoutView(const StepLayoutState& state, QWidget* extra, QWidget* overlayHost, QWidget* parent)
    : QWidget(parent), expression_(state.expression), extra_(extra) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    graphic_ = new QWidget(this);
    // Widget sizes are whole numbers, so 54.4 becomes a fixed 54.
    const int frame = int(std::round(graphicFrame));
    graphic_->setFixedSize(frame, frame);
    // A symbol drawing is 1.25 times its text size: 30 points across.
    symbol_ = new SetupSymbol(state.symbol, SetupSymbol::Ink::accent, 30 / 1.25, graphic_);
    symbol_->move(0, 0);
    stack->addWidget(graphic_, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(10);
    title_ = new TextBlock(QString::fromStdString(state.title), {}, this);
    detail_ = new TextBlock(QString::fromStdString(state.detail), {}, this);
    texts->addWidget(title_);
    texts->addWidget(detail_, 0, Qt::AlignLeft);
    stack->addLayout(texts);
    if (extra_) stack->addWidget(extra_);
    stack->addStretch(1);

    QWidget* host = overlayHost ? overlayHost : this;
    guide_ = new GuideView(guideSize, expression_, GuideSoundSide::trailing, std::nullopt, GuideView::defaultSeed,
                           false, host);
    guide_->setAttribute(Qt::WA_TransparentForMouseEvents);
    restyle();
}

StepLayoutView::~StepLayoutView() {
    // The guide may belong to the overlay host and would then outlive this page. The QPointer is
    // null if the host was destroyed first.
    if (guide_) guide_->deleteLater();
}

void StepLayoutView::setExpression(GuideExpression expression) {
    if (expression == expression_) return;
    expression_ = expression;
    if (guide_) guide_->setExpression(expression);
}

void StepLayoutView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    restyle();
}

void StepLayoutView::restyle() {
    TextStyle title = EditorialStyles::pageTitle(environment_);
    title.tabularDigits = true;
    title_->setStyle(title);
    title_->setEnvironment(environment_);
    TextStyle detail = EditorialStyles::system(SetupStepLook::bodySize(environment_.readingScale));
    detail.lineSpacing = SetupStepLook::bodySize(environment_.readingScale) / 2;
    detail.ink = TextStyle::Ink::quiet;
    detail.inkOpacity = EditorialType::quietInkOpacity(environment_.increaseContrast);
    detail_->setStyle(detail);
    detail_->setEnvironment(environment_);
    // The widest line grows with the text: at a body size of 16 the limit is 32.5 × 16 = 520.
    detail_->setMaximumWidth(int(32.5 * SetupStepLook::bodySize(environment_.readingScale)));
    symbol_->setEnvironment(environment_);
    symbol_->setVisible(!environment_.guideIsShown);
    if (guide_) {
        guide_->setEnvironment(environment_);
        // A guide on another host could show while this page is hidden, so isVisible() counts too;
        // showEvent() turns the guide on later.
        guide_->setVisible(environment_.guideIsShown && isVisible());
    }
    placeGuide();
}

void StepLayoutView::placeGuide() {
    if (!guide_) return;
    QWidget* host = guide_->parentWidget();
    // mapTo() needs the host to be an ancestor of graphic_. With a mapped origin of (40, 30) the
    // guide lands at (17, 10), since -22.8 rounds to -23.
    const QPoint origin = host == this ? graphic_->pos() : graphic_->mapTo(host, QPoint(0, 0));
    const int side = int(std::round(guideSize));
    guide_->setGeometry(origin.x() + int(std::round(guideOffsetX)), origin.y() + int(std::round(guideOffsetY)), side,
                        side);
    guide_->raise();
}

void StepLayoutView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeGuide();
}

void StepLayoutView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeGuide();
}

void StepLayoutView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (guide_) guide_->setVisible(environment_.guideIsShown);
    placeGuide();
}

void StepLayoutView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (guide_) guide_->hide();
}

} // namespace quillotte
