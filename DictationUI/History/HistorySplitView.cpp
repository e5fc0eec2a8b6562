/*
 * Builds the split of list and detail, the first-run page and the menu button once, then fills
 * them from each state given to setState(). User input leaves through `actions_`; the view changes
 * no history data itself. When another dictation is selected, a picture of the old detail column
 * fades out over the new content as that fades in. Questions and messages appear as one alert at a
 * time, chosen by showAlerts() from the state, and answering an alert reports back through
 * `actions_`.
 */
#include "DictationUI/History/HistorySplitView.h"

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/History/HistorySearchRow.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVariantAnimation>

#include <QVBoxLayout>
#include <cmath>

namespace quillotte {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The two lines read as one heading.
QWidget* pageHeader(const ViewEnvironment& environment) {
    auto* header = new QWidget;
    markSingleElement(*header, QAccessible::Heading);
    header->setObjectName("historyHeader");
    header->setAccessibleName(QStringLiteral("History, History"));
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new TextBlock(QStringLiteral("History"), EditorialStyles::label(environment)));
    layout->addWidget(new TextBlock(QStringLiteral("History"), EditorialStyles::pageTitle(environment)));
    return header;
}

} // namespace

// Child views take their callbacks from `actions_`, not from `actions`, which has already been
// moved from when the body runs.
HistorySplitView::HistorySplitView(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("historySplit");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The menu, at the trailing end of the strip above the page: a Qt window
    // here has no toolbar of the system's to hold it.
    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(8, 4, 12, 0);
    strip->addStretch(1);
    menuButton_ = new QToolButton;
    menuButton_->setObjectName("exportOrDelete");
    menuButton_->setAccessibleName(QStringLiteral("Export or delete"));
    menuButton_->setToolTip(QStringLiteral("Export or delete your history"));
    menuButton_->setIconSize(QSize(16, 16));
    tintMenuSymbol();
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    menuButton_->setAutoRaise(true);
    menuButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // The menu belongs to the button and starts empty; setState() fills it.
    menuButton_->setMenu(new QMenu(menuButton_));
    strip->addWidget(menuButton_);
    outer->addLayout(strip);

    stack_ = new QStackedWidget;
    outer->addWidget(stack_, 1);

    // The split.
    auto* split = new QWidget;
    auto* row = new QHBoxLayout(split);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QWidget;
    column->setObjectName("historyListColumn");
    column->setFixedWidth(listColumnWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    // The column's heading and its count line, read as one heading.
    columnHeading_ = new QWidget;
    markSingleElement(*columnHeading_, QAccessible::Heading);
    columnHeading_->setObjectName("historyColumnHeading");
    auto* headingLayout = new QVBoxLayout(columnHeading_);
    headingLayout->setContentsMargins(20, 8, 20, 8);
    headingLayout->setSpacing(4);
    QWidget* columnTitle = pageHeader(environment_);
    headingLayout->addWidget(columnTitle);
    countLine_ = new TextBlock(QString(), EditorialStyles::quietLine(environment_));
    countLine_->setObjectName("countLine");
    headingLayout->addWidget(countLine_);
    columnLayout->addWidget(columnHeading_);
    search_ = new HistorySearchRow([this](const std::string& query) {
        if (actions_.setQuery) actions_.setQuery(query);
    });
    columnLayout->addWidget(search_);
    auto* listBox = new QWidget;
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    list_ = new HistoryListView(actions_.list);
    listLayout->addWidget(list_);
    // Made a child of the list's box but not added to its layout, so that it lies over the list
    // instead of pushing it down. No layout sizes it for that reason; setState() gives it its
    // geometry.
    noMatch_ = new EditorialEmptyState(
        QString(), QStringLiteral("Search looks at the words in each dictation, not the app or the date."), listBox);
    noMatch_->setObjectName("noMatch");
    noMatch_->setContentsMargins(20, 8, 20, 0);
    noMatch_->hide();
    columnLayout->addWidget(listBox, 1);
    row->addWidget(column);
    auto* divider = new EditorialDivider(EditorialDivider::Axis::vertical);
    row->addWidget(divider);
    detailStack_ = new QStackedWidget;
    auto* pick = new QWidget;
    markSingleElement(*pick, QAccessible::StaticText);
    pick->setObjectName("pickState");
    pick->setAccessibleName(QStringLiteral("Pick a dictation. Its text, and how it was made, appear here."));
    auto* pickOuter = new QVBoxLayout(pick);
    // The texts take up to 360 points, leading-aligned there, with 20 around
    // them: a box of up to 400 centred in the column.
    auto* pickBox = new QWidget;
    pickBox->setObjectName("pickBox");
    pickBox->setMaximumWidth(360 + 2 * 20);
    pickBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* pickLayout = new QVBoxLayout(pickBox);
    pickLayout->setContentsMargins(20, 20, 20, 20);
    pickLayout->setSpacing(8);
    pickLayout->addWidget(
        new TextBlock(QStringLiteral("Pick a dictation."), EditorialStyles::sectionTitle(environment_)));
    pickLayout->addWidget(new TextBlock(QStringLiteral("Its text, and how it was made, appear here."),
                                        EditorialStyles::quietText(13, environment_)));
    // Centred: the box takes its width first, the two sides share the rest.
    auto* pickRow = new QHBoxLayout;
    // In a row 600 wide the box stops at its maximum of 400 and each side gets 100; in a row of
    // 300 the heavy stretch leaves the sides almost nothing.
    pickRow->addStretch(1);
    pickRow->addWidget(pickBox, 1000);
    pickRow->addStretch(1);
    pickOuter->addStretch(1);
    pickOuter->addLayout(pickRow);
    pickOuter->addStretch(1);
    // Has to be added first: setState() shows this page by index 0 when there is no detail.
    detailStack_->addWidget(pick);
    detail_ = new HistoryDetailView(actions_.detail);
    detailStack_->addWidget(detail_);
    detailOpacity_ = new QGraphicsOpacityEffect(detailStack_);
    // The effect is on only while a fade runs. At rest the column paints directly, without the
    // detour through an offscreen picture.
    detailOpacity_->setEnabled(false);
    detailStack_->setGraphicsEffect(detailOpacity_);
    // Serves as a clock: its own value from 0 to 1 is not read, and the handler works out the
    // opacity from the elapsed time on the curve of PillMotion.
    detailFade_ = new QVariantAnimation(this);
    detailFade_->setStartValue(0.0);
    detailFade_->setEndValue(1.0);
    QObject::connect(detailFade_, &QVariantAnimation::valueChanged, this, [this] {
        const Animation fade = PillMotion::fadeIn(environment_.reduceMotion);
        // The end is set to exactly 1 rather than read from the curve, since the duration is
        // rounded to whole milliseconds and may stop just short of the curve's end. A duration of
        // zero takes this branch too.
        const double p = detailFade_->currentTime() >= detailFade_->duration()
                             ? 1.0
                             : fade.progress(detailFade_->currentTime() / 1000.0);
        detailOpacity_->setOpacity(p);
        // The two opacities add up to 1: when the new content is at 0.25 the old picture is at
        // 0.75. The picture's effect does not exist until the first replacement.
        if (replacedOpacity_) replacedOpacity_->setOpacity(1 - p);
    });
    QObject::connect(detailFade_, &QVariantAnimation::finished, this, [this] {
        detailOpacity_->setEnabled(false);
        if (replaced_) replaced_->hide();
    });
    row->addWidget(detailStack_, 1);
    // The split has to be the first page, because setState() finds it as widget 0 of the stack.
    stack_->addWidget(split);

    // The first-run page.
    EditorialPageLayout layout;
    layout.spacing = 24;
    layout.maximumWidth = 1080;
    layout.topMargin = 20;
    layout.alignment = EditorialPageLayout::Alignment::centre;
    auto* page = new EditorialPage(layout);
    page->setObjectName("historyFirstRun");
    page->addContent(pageHeader(environment_));
    auto* guideRow = new QWidget;
    auto* guideLayout = new QHBoxLayout(guideRow);
    guideLayout->setContentsMargins(0, 0, 0, 0);
    guideLayout->setSpacing(8);
    guideLayout->addWidget(new GuideView(44, GuideExpression::rest), 0, Qt::AlignTop);
    firstRunText_ = new EditorialEmptyState(QStringLiteral("No dictations yet."), QString());
    guideLayout->addWidget(firstRunText_, 1);
    page->addContent(guideRow);
    firstRun_ = page;
    stack_->addWidget(firstRun_);
}

HistorySplitView::~HistorySplitView() = default;

bool HistorySplitView::showsFirstRun() const { return stack_->currentWidget() == firstRun_; }

// The symbol is a finished pixmap and must be rendered again for new colours, whereas the window's
// ground is resolved at each paint and needs only update().
void HistorySplitView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    tintMenuSymbol();
    update();
}

// The menu's symbol is drawn in the appearance's ink; a fixed dark tint
// would all but vanish on the dark ground.
void HistorySplitView::tintMenuSymbol() {
    const double ratio = menuButton_->devicePixelRatioF();
    QPixmap symbol =
        QPixmap::fromImage(SymbolImage::render("ellipsis", QSizeF(16, 16), Painting::primary(environment_), ratio));
    symbol.setDevicePixelRatio(ratio);
    menuButton_->setIcon(QIcon(symbol));
}

void HistorySplitView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Painting::resolve(ColorToken::windowBackground, environment_));
}

void HistorySplitView::setState(HistorySplitState state) {
    const bool changed = !(state == state_);
    state_ = std::move(state);
    // An equal state is skipped only while an alert is open. Without one it runs through, so a
    // first state equal to the default still fills the texts and the menu.
    if (!changed && alert_) return;
    stack_->setCurrentWidget(state_.showsFirstRun ? firstRun_ : stack_->widget(0));
    firstRunText_->detailText()->setText(qs(state_.firstRunDetail));
    // The count's digits roll up as it changes, whichever way it went.
    countLine_->setText(qs(state_.countLine), TextBlock::Change::numericRoll);
    columnHeading_->setAccessibleName(QStringLiteral("History, History, ") + qs(state_.countLine));
    // Set silently by the search row, so a query that comes from the state is not sent back as a
    // new search.
    search_->setQuery(state_.query);
    list_->setState(state_.list);
    noMatch_->titleText()->setText(qs(state_.noMatchTitle));
    noMatch_->setVisible(state_.showsNoMatch);
    // Measured after the title is set, as the height depends on the text.
    if (state_.showsNoMatch) noMatch_->setGeometry(0, 0, listColumnWidth, noMatch_->sizeHint().height());
    list_->setHiddenFromAccessibility(state_.showsNoMatch);
    // Every change of selection replaces the column's content, and the
    // replaced content fades.
    const std::optional<std::string> shown =
        state_.detail ? std::optional<std::string>(state_.detail->identifier) : std::nullopt;
    // Compares identifiers, not contents: new details for the same dictation are filled in without
    // a fade, while going from a dictation to none counts as a replacement. A column that is
    // hidden or has no size offers no picture to fade from.
    const bool replacing = shown != shownDetail_ && detailStack_->isVisible() && !detailStack_->size().isEmpty();
    if (replacing) {
        if (!replaced_) {
            // A child of this view rather than of the detail column, whose opacity effect would
            // otherwise fade the picture along with the new content.
            replaced_ = new QLabel(this);
            replaced_->setAttribute(Qt::WA_TransparentForMouseEvents);
            replacedOpacity_ = new QGraphicsOpacityEffect(replaced_);
            replaced_->setGraphicsEffect(replacedOpacity_);
        }
        // Switched off before the grab, or a selection made during a running fade would capture
        // the column half transparent. The grab in turn has to precede the change of content
        // below.
        detailOpacity_->setEnabled(false);
        replaced_->setPixmap(detailStack_->grab());
        replaced_->setGeometry(QRect(detailStack_->mapTo(this, QPoint(0, 0)), detailStack_->size()));
    }
    shownDetail_ = shown;
    if (state_.detail) {
        detail_->setState(*state_.detail);
        detailStack_->setCurrentWidget(detail_);
    } else {
        detailStack_->setCurrentIndex(0);
    }
    // Starts only now that the new content is in place, since the column is what fades in.
    if (replacing) fadeDetail();

    QMenu* menu = menuButton_->menu();
    // Clearing deletes the actions the menu owns and their connections with them, so refilling it
    // for each state does not pile up handlers.
    menu->clear();
    // Each action captures its index by value; a click passes that position in `exportTitles` to
    // exportAs().
    for (std::size_t i = 0; i < state_.exportTitles.size(); ++i)
        QObject::connect(menu->addAction(qs(state_.exportTitles[i])), &QAction::triggered, this, [this, i] {
            if (actions_.exportAs) actions_.exportAs(i);
        });
    menu->addSeparator();
    QAction* all = menu->addAction(QStringLiteral("Delete all\u2026"));
    all->setEnabled(state_.canDeleteAll);
    QObject::connect(all, &QAction::triggered, this, [this] {
        if (actions_.requestDeleteAll) actions_.requestDeleteAll();
    });
    showAlerts();
}

// Requires `replaced_` and its effect to exist, which setState() ensures by calling this only
// after a replacement. A fade still running is stopped and begun again from the start.
void HistorySplitView::fadeDetail() {
    const Animation fade = PillMotion::fadeIn(environment_.reduceMotion);
    detailFade_->stop();
    // Seconds become whole milliseconds, rounded to the nearest: 0.12 s gives 120.
    detailFade_->setDuration(int(std::lround(fade.totalDuration() * 1000)));
    // Set to 0 before the effect is enabled, so the new content does not flash at an opacity left
    // from an earlier fade.
    detailOpacity_->setOpacity(0);
    detailOpacity_->setEnabled(true);
    replacedOpacity_->setOpacity(1);
    replaced_->show();
    replaced_->raise();
    detailFade_->start();
}

double HistorySplitView::detailOpacityForTesting() const {
    // A disabled effect does not touch the drawing, whatever opacity it still holds, so the column
    // then counts as fully shown.
    return detailOpacity_->isEnabled() ? detailOpacity_->opacity() : 1.0;
}

void HistorySplitView::seekDetailFadeForTesting(double seconds) {
    if (detailFade_->state() != QAbstractAnimation::Running) return;
    const int ms = int(std::lround(seconds * 1000));
    if (ms >= detailFade_->duration()) {
        // Reaching the full duration ends the animation, so the finished handler runs and hides
        // the old picture as in a real fade. A later time is cut to the duration; 0.05 s into a
        // longer fade simply seeks to 50 ms.
        detailFade_->setCurrentTime(detailFade_->duration());
        return;
    }
    detailFade_->setCurrentTime(ms);
}

// Returns at once with the box still open; the answer arrives later in the finished handler, which
// keeps its own copies of both callbacks. `onDismiss` runs however the box is finished, `onAccept`
// only for the accept button. An empty `reject` leaves that button out.
void HistorySplitView::openAlert(const QString& title, const QString& text, const QString& accept,
                                 const QString& reject, bool destructive, std::function<void()> onAccept,
                                 std::function<void()> onDismiss) {
    auto* box = new QMessageBox(this);
    box->setObjectName("historyAlert");
    box->setIcon(QMessageBox::Warning);
    box->setText(title);
    box->setInformativeText(text);
    QPushButton* yes = box->addButton(accept, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    if (!reject.isEmpty()) box->addButton(reject, QMessageBox::RejectRole);
    // The box deletes itself once closed, so nothing here deletes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    alert_ = box;
    QObject::connect(box, &QMessageBox::finished, this, [this, box, yes, onAccept, onDismiss](int) {
        // Compared by button, because the result code of a box with custom buttons does not say
        // which one was chosen.
        const bool accepted = box->clickedButton() == yes;
        // Forgotten before the callbacks run, so a state they bring in finds no open alert and may
        // open the next one. The check keeps an older box from clearing a newer one.
        if (alert_ == box) {
            alert_ = nullptr;
            alertKind_.clear();
        }
        // Dismissing clears what the alert asked about; the action ran with
        // what it had when the button was chosen.
        if (onDismiss) onDismiss();
        if (accepted && onAccept) onAccept();
    });
    box->open();
}

// Only one alert is open at a time: deleting everything comes before deleting one, and that before
// a message. The key names what is asked, with the identifier in it for a single deletion, so
// moving from "one:a" to "one:b" replaces the box.
void HistorySplitView::showAlerts() {
    std::string wanted;
    if (state_.isConfirmingDeleteAll)
        wanted = "all";
    else if (state_.pendingDelete)
        wanted = "one:" + *state_.pendingDelete;
    else if (state_.message)
        wanted = "message";
    // An equal key leaves the open box alone, so a state that changes something else does not make
    // the alert close and reopen. Two empty keys mean there is nothing to show or close.
    if (wanted == alertKind_) return;
    if (alert_) {
        QMessageBox* old = alert_;
        alert_ = nullptr;
        alertKind_.clear();
        // Disconnected before closing, because the state has already moved on: the finished
        // handler would otherwise report a dismissal the user did not make.
        old->disconnect(this);
        old->close();
    }
    alertKind_ = wanted;
    // An empty key matches none of the branches, so the old box is closed and no other opens.
    if (wanted == "all") {
        openAlert(
            qs(state_.deleteAllTitle),
            QStringLiteral("This cannot be undone. Your dictionary, snippets and settings are not touched."),
            QStringLiteral("Delete all"), QStringLiteral("Keep them"), true,
            [this] {
                if (actions_.confirmDeleteAll) actions_.confirmDeleteAll();
            },
            [this] {
                if (actions_.dismissDeleteAll) actions_.dismissDeleteAll();
            });
    } else if (state_.pendingDelete && wanted.starts_with("one:")) {
        // Copied for the callback, since dismissing runs first and may clear `pendingDelete`
        // before the confirmation needs the identifier.
        const std::string id = *state_.pendingDelete;
        openAlert(
            QStringLiteral("Delete this dictation?"), QStringLiteral("This cannot be undone."),
            QStringLiteral("Delete"), QStringLiteral("Keep it"), true,
            [this, id] {
                if (actions_.confirmDeleteOne) actions_.confirmDeleteOne(id);
            },
            [this] {
                if (actions_.dismissDeleteOne) actions_.dismissDeleteOne();
            });
    } else if (wanted == "message") {
        // There is nothing to confirm here, so the accept callback is empty and the single button
        // only dismisses.
        openAlert(QStringLiteral("Something went wrong"), qs(state_.message.value_or("")), QStringLiteral("OK"),
                  QString(), false, {}, [this] {
                      if (actions_.dismissMessage) actions_.dismissMessage();
                  });
    }
}

} // namespace quillotte
