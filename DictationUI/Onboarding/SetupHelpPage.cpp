/*
 * Fills a fixed-size window with a title and a text block and paints its own background. The
 * blocks are made in the constructor, styled by setEnvironment and given their words by showState,
 * which also raises the page.
 */
#include "DictationUI/Onboarding/SetupHelpPage.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace quillotte {

SetupHelpPage::SetupHelpPage(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Quillotte settings help"));
    setFixedSize(pageWidth, pageHeight);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(28, 28, 28, 28);
    stack->setSpacing(14);
    title_ = new TextBlock(this);
    text_ = new TextBlock(this);
    stack->addWidget(title_);
    stack->addWidget(text_);
    stack->addStretch(1);
    // Styles the two blocks before first use, so it has to come after both are made.
    setEnvironment({});
}

void SetupHelpPage::showState(const SetupHelpPageState& state) {
    state_ = state;
    title_->setText(QString::fromStdString(state.title));
    text_->setText(QString::fromStdString(state.text));
    setAccessibleName(title_->text());
    if (!isVisible()) {
        // Left of the middle, so the guide card finds room on its right.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Puts the page's right edge at the middle of the free area, with a third of the spare
            // height above it: 1920 × 1040 at the origin gives x 480, y 246. A page already open
            // keeps its place.
            move(area.x() + area.width() / 2 - pageWidth, area.y() + (area.height() - pageHeight) / 3);
        }
    }
    show();
    raise();
}

void SetupHelpPage::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    title_->setStyle(EditorialStyles::cardTitle(environment));
    title_->setEnvironment(environment);
    TextStyle body = EditorialStyles::readingText(environment);
    text_->setStyle(body);
    text_->setEnvironment(environment);
    update();
}

void SetupHelpPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Painting::resolve(ColorToken::windowBackground, environment_));
}

} // namespace quillotte
