/*
 * Lays out the rest of today's dictations as clickable rows, or a line of text when there are
 * none, above a link that opens History. The card is built once, in the constructor, from a state
 * and a set of actions; nothing here updates it later. Each row is an AreaButton whose hover fade
 * drives the Copy button inside it, and whose copy callback also serves the context menu. The
 * callbacks keep their own copies of the text and the actions, so they don't depend on the state
 * they were made from.
 */
#include "DictationUI/Home/HomeTodayDictationsCard.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/DictationRow.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Home/HomePageRules.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Localized.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PoseEffect.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

// A whole-area button holding other widgets: a row, or the link. The
// pointer's coming and going fades in and out over 0.12 s (at once under
// Reduce Motion); `onHover` follows the fade from 0 to 1.
class AreaButton : public QAbstractButton {
public:
    explicit AreaButton(bool reduceMotion, QWidget* parent = nullptr)
        : QAbstractButton(parent), reduceMotion_(reduceMotion), hover_(new AnimatedValue(0, this)) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Each step of the fade reports the new amount to onHover and repaints, which lets
        // SeeAllLink draw its ground from hoverAmount().
        connect(hover_, &AnimatedValue::changed, this, [this] {
            if (onHover) onHover(hoverAmount());
            update();
        });
    }
    std::function<void(double)> onHover;
    std::function<void()> onCopy;
    // Changes at once with the pointer, while hoverAmount() lags behind it during the fade.
    bool hovered = false;
    // The clamp keeps the amount usable as an opacity even if the animation runs past its ends.
    double hoverAmount() const { return std::clamp(hover_->value(), 0.0, 1.0); }
    void setHover(bool on) {
        hovered = on;
        if (reduceMotion_)
            hover_->set(on ? 1 : 0);
        else
            hover_->animateTo(on ? 1 : 0, PillMotion::quickFade);
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it has to be defined; the widgets inside
    // draw the row, and the button adds nothing.
    void paintEvent(QPaintEvent*) override {}
    void enterEvent(QEnterEvent*) override { setHover(true); }
    void leaveEvent(QEvent*) override { setHover(false); }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Without a copy callback, as on the link, there is no menu.
        if (!onCopy) return;
        auto* menu = new QMenu(this);
        // popup() returns at once while the menu is still open, so the menu can't be a local
        // object; it deletes itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The action holds its own copy of the callback, so a later change of onCopy doesn't
        // affect an open menu.
        menu->addAction(QStringLiteral("Copy this text"), this, [copy = onCopy] { copy(); });
        menu->popup(event->globalPos());
    }
    // The four size functions pass on what the inner layout asks for, so a row grows with its
    // content and can get taller when text wraps. Without a layout the hints are invalid sizes and
    // the height is -1, which Qt reads as no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return layout() ? layout()->totalHeightForWidth(w) : -1; }

private:
    bool reduceMotion_;
    AnimatedValue* hover_;
};

// The link's rounded ground shows while the pointer is on it.
class SeeAllLink final : public AreaButton {
public:
    SeeAllLink(QColor ground, bool reduceMotion) : AreaButton(reduceMotion), ground_(ground) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const double amount = hoverAmount();
        // With the pointer away there is nothing to draw, and a painter isn't even opened.
        if (amount <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(amount);
        // The ground keeps its own colour; the painter's opacity does the fading.
        painter.fillPath(RoundedShapes::continuous8(QRectF(rect())), ground_);
    }

private:
    QColor ground_;
};

} // namespace

HomeTodayDictationsCard::HomeTodayDictationsCard(const HomePageState& state, const HomePageActions& actions,
                                                 const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent) {
    setObjectName("homeTodayDictations");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    outer->addWidget(card);
    card->contentLayout()->setSpacing(16);
    card->addContent(new TextBlock(QStringLiteral("Today's dictations"), EditorialStyles::sectionTitle(environment)));

    // The record in the lead card is left out, so this list can be empty although there were
    // dictations today.
    const std::vector<DictationRecord> rest = HomePageRules::restOfToday(state.todayRecords, state.latestRecord);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    if (rest.empty()) {
        // The count tells the two empty cases apart: with one dictation today, already in the lead
        // card, the text speaks of the rest of today; with none, it explains what will appear
        // here.
        empty_ = new TextBlock(state.todayDictationCount > 0 ? QStringLiteral("The rest of today appears here.")
                                                             : QStringLiteral("Each dictation lands here as you make it."),
                               EditorialStyles::quietText(13, environment));
        empty_->setObjectName("homeTodayEmpty");
        rows->addWidget(empty_);
        rows->addSpacing(16);
        rows->addWidget(new EditorialDivider);
    }
    for (const DictationRecord& record : rest) {
        const std::string text = HomePageRules::shownText(record);
        // One callback for the Copy button and the menu. It does nothing when no copy action was
        // given or the record has no text to show.
        auto copy = [copy = actions.copy, text] {
            if (copy && !text.empty()) copy(text);
        };
        auto* copyButton = new QuietButton(QStringLiteral("Copy"), false, "doc.on.doc");
        copyButton->setAccessibleName(QStringLiteral("Copy this text"));
        QSizePolicy keep = copyButton->sizePolicy();
        // A hidden widget normally gives up its place in a layout; keeping the size stops the
        // row's text from shifting when the button appears.
        keep.setRetainSizeWhenHidden(true);
        copyButton->setSizePolicy(keep);
        // The button starts hidden and with its pose at zero, matching a hover amount of 0, so the
        // first fade begins from nothing.
        copyButton->setVisible(false);
        auto* fade = new PoseEffect(copyButton);
        fade->setPose({1, 0, 0});
        copyButton->setGraphicsEffect(fade);
        connect(copyButton, &QAbstractButton::clicked, this, copy);

        // Without a lookup for names the bundle identifier itself is shown and spoken; without one
        // for times the time is empty.
        const std::string app = state.appName ? state.appName(record.targetBundleIdentifier) : record.targetBundleIdentifier;
        const std::string time = state.timeOf ? state.timeOf(record) : std::string();
        auto* button = new AreaButton(environment.reduceMotion);
        button->setObjectName("homeTodayRow");
        // The row's own insets are its whole padding: the plain button adds none.
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(new DictationRow(QString::fromStdString(record.targetBundleIdentifier),
                                           QString::fromStdString(time),
                                           RowFacts{app, HomePageRules::joinedCounts(record)},
                                           QString::fromStdString(HomePageRules::previewText(record, 90)), 0,
                                           copyButton));
        // The row speaks a shorter preview than it shows, cut with a limit of 60 instead of 90,
        // followed by the summary with time and application.
        button->setAccessibleName(localized("HomeTodayDictations", "%1. %2",
                                            {QString::fromStdString(HomePageRules::previewText(record, 60)),
                                             QString::fromStdString(HomePageRules::spokenSummary(record, time, app))}));
        button->setAccessibleDescription(QStringLiteral("Open in History"));
        // Transparent, the button keeps its place and takes no click.
        button->onHover = [copyButton, fade](double amount) {
            fade->setPose({1, 0, amount});
            // Visible from the first step above 0 until the fade is back at 0, so the button also
            // fades out before it is hidden.
            copyButton->setVisible(amount > 0);
        };
        button->onCopy = copy;
        // The action is copied into the handler and may be empty, in which case a click does
        // nothing.
        connect(button, &QAbstractButton::clicked, this, [open = actions.openHistory] {
            if (open) open();
        });
        rows->addWidget(button);
        rows->addWidget(new EditorialDivider);
        // Both lists grow together, so copyButton(i) belongs to rows()[i]; a row added to one has
        // to be added to the other.
        rows_.push_back(button);
        copies_.push_back(copyButton);
    }
    card->addContent(list);

    // The colour is resolved here, once, and the link keeps that value for as long as it lives.
    auto* link = new SeeAllLink(Painting::resolve(ColorToken::quaternaryLabel, environment), environment.reduceMotion);
    link->setObjectName("homeSeeAll");
    link->setAccessibleName(QStringLiteral("See all in History"));
    auto* linkLayout = new QHBoxLayout(link);
    linkLayout->setContentsMargins(0, 10, 0, 10);
    linkLayout->setSpacing(8);
    linkLayout->addWidget(new TextBlock(QStringLiteral("See all in History"), EditorialStyles::system(13)));
    linkLayout->addStretch(1);
    // The semibold drawing of the symbol, in the quiet ink of 11-point text; not read.
    auto* chevron = new SymbolView("chevron.right", 11, EditorialStyles::quietText(11, environment).inkOpacity);
    // The link already speaks the same words as its text, so the arrow would only add noise.
    hideFromAccessibility(*chevron);
    chevron->setObjectName("homeSeeAllChevron");
    linkLayout->addWidget(chevron);
    link->setMinimumHeight(40);
    connect(link, &QAbstractButton::clicked, this, [open = actions.openHistory] {
        if (open) open();
    });
    seeAll_ = link;
    card->addContent(link);
}

} // namespace quillotte
