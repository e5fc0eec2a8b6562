/*
 * Lays out a card that invites the user to start the voice course, with a small guide beside a
 * title, a line and two buttons. Clicks go straight to the host's two callbacks; the card neither
 * hides itself nor remembers the answer. The constructor styles everything for a default
 * environment, and setEnvironment repeats the parts that depend on it.
 */
#include "DictationUI/Teach/TeachInvitationCard.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {

QString text(TeachStrings::Key key) { return QString::fromStdString(TeachStrings::text(key)); }

} // namespace

TeachInvitationCard::TeachInvitationCard(bool isPhone, std::function<void()> onStart,
                                         std::function<void()> onNotNow, QWidget* parent)
    : QWidget(parent) {
    using K = TeachStrings::Key;
    markContainer(*this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    outer->addWidget(card);

    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    h->addWidget(new GuideView(44, GuideExpression::rest, GuideSoundSide::trailing, std::nullopt,
                               GuideView::defaultSeed, true),
                 0, Qt::AlignTop);
    // This layout has no parent yet, so the texts and buttons added to it have none either; adding
    // it to the row's layout below makes them children of the row.
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    const ViewEnvironment environment;
    title_ = new TextBlock(text(K::invitationTitle), EditorialStyles::serif(20, 500, false, 0.5, environment));
    title_->setObjectName("invitationTitle");
    markHeading(*title_);
    line_ = new TextBlock(text(isPhone ? K::invitationLine : K::invitationLineMac),
                          EditorialStyles::quietText(13, environment));
    line_->setObjectName("invitationLine");
    column->addWidget(title_);
    column->addWidget(line_);
    auto* buttons = new QHBoxLayout;
    // The 2 on top adds to the column's spacing of 10, so the buttons stand 12 below the line.
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(12);
    start_ = new QPushButton(text(K::invitationStart));
    start_->setObjectName("voice.teach.start");
    // A plain button: no frame, its label in the quiet ink.
    auto* notNow = new QPushButton(text(K::invitationNotNow));
    notNow->setFlat(true);
    notNow->setCursor(Qt::PointingHandCursor);
    // Must be set before styleNotNow, which works through this member.
    notNow_ = notNow;
    notNow_->setObjectName("voice.teach.notNow");
    styleNotNow(environment);
    buttons->addWidget(start_);
    buttons->addWidget(notNow_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    h->addLayout(column, 1);
    card->addContent(row);

    connect(start_, &QAbstractButton::clicked, this, [onStart = std::move(onStart)] {
        // Calling an empty std::function throws, so a host may leave out a callback and the click
        // then does nothing.
        if (onStart) onStart();
    });
    connect(notNow_, &QAbstractButton::clicked, this, [onNotNow = std::move(onNotNow)] {
        if (onNotNow) onNotNow();
    });
}

void TeachInvitationCard::styleNotNow(const ViewEnvironment& environment) {
    // Starts from the button's present palette, so that the label's colour is the one entry
    // changed. The ink's opacity depends on the increased contrast setting, which is why this runs
    // again for each new environment.
    QPalette palette = notNow_->palette();
    palette.setColor(QPalette::ButtonText,
                     Painting::primary(environment, EditorialType::quietInkOpacity(environment.increaseContrast)));
    notNow_->setPalette(palette);
}

void TeachInvitationCard::setEnvironment(const ViewEnvironment& environment) {
    styleNotNow(environment);
    // These sizes and weights repeat the constructor's and must change together with them, or the
    // texts would change their look at the first new environment.
    title_->setStyle(EditorialStyles::serif(20, 500, false, 0.5, environment));
    line_->setStyle(EditorialStyles::quietText(13, environment));
}

} // namespace quillotte
