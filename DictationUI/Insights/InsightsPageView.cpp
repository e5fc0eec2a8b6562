/*
 * Builds the Insights page from three stored values: state_, environment_ and tab_. setState(),
 * setEnvironment() and showTab() store a changed value and request a rebuild; rebuild() empties
 * the page's content layout and fills it again with the banner, the tab control, an error box, the
 * chosen tab and the privacy line as the state calls for them. page_ and spinner_ outlast a
 * rebuild. What must carry over from the old widgets, the rolling figures' texts and the departing
 * banners, is gathered before the rest is dropped. User actions leave through the callbacks in
 * actions_, which may be empty.
 */
#include "DictationUI/Insights/InsightsPageView.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Voice/SpeedComparison.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Charts/CategoryBarsView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Insights/CapsuleFlowLayout.h"
#include "DictationUI/Insights/FactTile.h"
#include "DictationUI/Insights/InsightsCards.h"
#include "DictationUI/Insights/InsightsHeroView.h"
#include "DictationUI/Insights/MilestoneMomentBanner.h"
#include "DictationUI/Insights/StreakSharePanel.h"
#include "DictationUI/Insights/YourVoiceCard.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/FirstAppearance.h"
#include "DictationUI/Kit/FittingStack.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

using EditorialType::footerFontSize;
using EditorialType::quietInkOpacity;
using Fonts::systemFont;
using Painting::primary;
using Painting::resolve;

namespace {

// The one spacing unit of both tabs and their grids; the wide "Where you dictate" row uses twice
// this on either side of its divider.
constexpr int gutter = 16;
constexpr int whereDividerHeight = 140;

QString q(const std::string& text) { return QString::fromStdString(text); }

// Built whole: Qt has no lazily built grid, and these hold four cards at most.
QWidget* grid(double minimumWidth, std::initializer_list<QWidget*> items) {
    auto* box = new QWidget;
    auto* layout = new AdaptiveGridLayout(minimumWidth, gutter, box);
    for (QWidget* item : items) layout->addWidget(item);
    return box;
}

// A linear progress bar: a quiet track and the done part in the tint, in
// either appearance (the style's own bar keeps its light groove).
class TintedProgressBar final : public QProgressBar {
public:
    // The colours arrive already resolved for an appearance, so the bar does not follow a change
    // by itself: rebuild() makes a new one with new colours.
    TintedProgressBar(QColor track, QColor tint) : track_(track), tint_(tint) { setFixedHeight(6); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF whole(rect());
        const double radius = whole.height() / 2;
        painter.setBrush(track_);
        painter.drawRoundedRect(whole, radius, radius);
        // An empty range, as a busy bar has, would divide by zero and counts as nothing done. The
        // clamp also catches a bar whose value was never set, which Qt keeps below the minimum. In
        // a range of 0 to 100, a value of 37 fills 111 of 300 points.
        const int span = maximum() - minimum();
        const double fraction = span > 0 ? std::clamp(double(value() - minimum()) / span, 0.0, 1.0) : 0;
        if (fraction <= 0) return;
        painter.setBrush(tint_);
        painter.drawRoundedRect(QRectF(whole.left(), whole.top(), whole.width() * fraction, whole.height()), radius,
                                radius);
    }

private:
    QColor track_;
    QColor tint_;
};

// One segment of the tab control (Qt has no segmented control), drawn in the
// page's appearance: the chosen one raised on the control's ground, the
// other bare on the track.
class SegmentButton final : public QPushButton {
public:
    // Focus comes by Tab and not by a click, so the focus ring drawn in paintEvent() shows up for
    // keyboard use and not after each press of the mouse.
    SegmentButton(const QString& title, const ViewEnvironment& environment)
        : QPushButton(title), environment_(environment) {
        setCheckable(true);
        setFont(systemFont(13));
        setFocusPolicy(Qt::TabFocus);
    }
    // The height is the text's plus 8 but at least 24: a font 14 high gives max(24, 22) = 24, one
    // 20 high gives 28.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 24, std::max(24, metrics.height() + 8)};
    }
    // The same as the wish, so a layout does not squeeze a segment until its title is cut.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The base class is not called, so nothing of the style's own button appears and each state
    // has to be drawn here. The order counts: chip first, focus ring over it, text on top.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Two points in from the edge, so the track stays visible around the raised chip.
        const QRectF chip = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isChecked()) {
            painter.setPen(QPen(resolve(ColorToken::separator, environment_), 0.5));
            painter.setBrush(resolve(ColorToken::controlBackground, environment_));
            painter.drawRoundedRect(chip, 5, 5);
        }
        // Kept apart from the checked state, because the keyboard focus can rest on a segment that
        // is not the chosen one.
        if (hasFocus()) {
            painter.setPen(QPen(resolve(ColorToken::accent, environment_), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(chip, 5, 5);
        }
        painter.setPen(primary(environment_, isDown() ? 0.6 : 1.0));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    ViewEnvironment environment_;
};

// The segments' track.
class SegmentTrack final : public QWidget {
public:
    explicit SegmentTrack(const ViewEnvironment& environment) : environment_(environment) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(ColorToken::quaternaryLabel, environment_));
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
    }

private:
    ViewEnvironment environment_;
};

} // namespace

// page_ and spinner_ are made once, before the first rebuild(), which uses both. That first call
// is direct because nothing is on the page yet that a click could be holding; later changes go
// through deferredRebuild_.
InsightsPageView::InsightsPageView(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("insightsPage");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    page_ = new EditorialPage(EditorialPageLayout::mainWindowPage());
    v->addWidget(page_);
    // Qt has no spinning indicator: a small busy bar stands in for it.
    auto* spinner = new QProgressBar(this);
    spinner->setObjectName("insightsSpinner");
    // A range from 0 to 0 is how QProgressBar is told to show a busy state without a known end.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(80, 6);
    spinner->setAccessibleName(QStringLiteral("Loading your insights"));
    spinner_ = spinner;
    deferredRebuild_ = new RebuildWhenNoButtonIsDown(this, [this] { rebuild(); });
    rebuild();
}

InsightsPageView::~InsightsPageView() = default;

// A rebuild replaces the widgets of the page, so an equal state must not cause one. state_ is new
// from here on while the old widgets may still be showing until the requested rebuild runs;
// callbacks that read state_ in between see the new values.
void InsightsPageView::setState(InsightsPageState state) {
    if (state == state_) return;
    state_ = std::move(state);
    deferredRebuild_->request();
}

void InsightsPageView::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    deferredRebuild_->request();
}

// A click on the segment already chosen ends here and leaves the page as it is.
void InsightsPageView::showTab(Tab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    deferredRebuild_->request();
}

void InsightsPageView::share(const ShareCardContent& content) {
    // The sheet follows the content's identity: the same share keeps its panel.
    if (panel_ && panel_->isVisible() && panel_->content().id() == content.id()) return;
    if (panel_) panel_->close();
    // The panel gets the environment of this moment. rebuild() hands later ones to page_ and what
    // is under it, and the panel is a child of this view instead.
    panel_ = new StreakSharePanel(content, environment_, this);
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel_, &QObject::destroyed, this, [this] { panel_ = nullptr; });
    // Blocks the window the page belongs to while the panel is open, not the application's other
    // windows.
    panel_->setWindowModality(Qt::WindowModal);
    panel_->open();
}

const char* InsightsPageView::segmentLabel(Tab tab) { return tab == Tab::usage ? "Your usage" : "Your voice"; }

// Made anew by each rebuild, so the chosen segment comes from tab_ and not from the old buttons.
QWidget* InsightsPageView::tabControl() {
    auto* box = new SegmentTrack(environment_);
    box->setObjectName("insightsTabs");
    // The control's label is not shown; a screen reader names its group by it.
    markContainer(*box);
    box->setAccessibleName(QStringLiteral("Insights"));
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // A button group is exclusive by default: checking one segment unchecks the other. It belongs
    // to the track and goes away with it.
    auto* group = new QButtonGroup(box);
    for (const Tab tab : allCases<Tab>()) {
        auto* button = new SegmentButton(QString::fromLatin1(segmentLabel(tab)), environment_);
        button->setObjectName(tab == Tab::usage ? "tabUsage" : "tabVoice");
        button->setChecked(tab == tab_);
        group->addButton(button);
        const Tab chosen = tab;
        // Connected to clicked, which a call to setChecked() does not send, so marking the chosen
        // tab while building cannot call showTab().
        connect(button, &QPushButton::clicked, this, [this, chosen] { showTab(chosen); });
        // Equal stretch shares the track evenly between the segments, however long their titles
        // are.
        h->addWidget(button, 1);
    }
    box->setMaximumWidth(300);
    return box;
}

// The order of the steps matters: read the old figures, clear the layout, add the new content,
// pass on the environment, then start the rolls on the new widgets.
void InsightsPageView::rebuild() {
    // True when loaded content has already been on screen and the page is visible now. It is read
    // before shownLoaded_ is updated at the end, so the first loaded state neither rolls its
    // digits nor is handed to showAppeared().
    const bool seen = shownLoaded_ && isVisible();
    // The figures that roll their digits from what the page showed before.
    static constexpr const char* rollingFigures[] = {"streakTitle", "speedFigure", "totalWordsFigure", "fixesFigure"};
    // The texts are copied, because the blocks they come from are about to be removed. On the
    // voice tab none of the names is found and the list stays empty.
    std::vector<std::pair<const char*, QString>> shownFigures;
    if (seen)
        for (const char* name : rollingFigures)
            if (auto* block = dynamic_cast<TextBlock*>(page_->findChild<QWidget*>(QString::fromLatin1(name))))
                shownFigures.emplace_back(name, block->text());
    QVBoxLayout* content = page_->contentLayout();
    // The same condition decides below whether a banner is made, so the two have to change
    // together. Otherwise an old banner could be kept or sent away against what the new page
    // shows.
    const bool showsBanner = state_.pendingMilestone && state_.snapshot.totalDictations != 0;
    const std::string bannerKey = showsBanner ? state_.pendingMilestone->key() : std::string();
    // A moment that the new state no longer shows leaves the page moving, as
    // one that is leaving already goes on doing.
    std::vector<MilestoneMomentBanner*> leaving;
    while (content->count() > 0) {
        QLayoutItem* item = content->takeAt(0);
        auto* banner = dynamic_cast<MilestoneMomentBanner*>(item->widget());
        // On a hidden page no departure would be seen, so the banner is then deleted like the
        // other widgets.
        if (banner && isVisible() && (banner->isLeaving() || banner->milestone().key() != bannerKey)) {
            leaving.push_back(banner);
            // Frees the layout's item and not the banner, which goes back into the layout below.
            delete item;
            continue;
        }
        // Out of the tree at once, deleted later: a click inside it may be what
        // brought the new state.
        if (QWidget* w = item->widget()) {
            // Leaving the tree at once also matters for the search by name at the end: findChild()
            // must meet the new "streakTitle", not the old block still waiting for its deletion.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const ViewEnvironment& e = environment_;
    const InsightsSnapshot& s = state_.snapshot;

    if (state_.pendingMilestone && s.totalDictations != 0) {
        // A copy for the share callback, which can run after state_ has changed or lost its
        // pending milestone.
        const Milestone milestone = *state_.pendingMilestone;
        // No system share service here: the moment shares through the share panel.
        auto* banner = new MilestoneMomentBanner(
            milestone, [this, milestone] { share(ShareCardContent::milestone(milestone)); },
            [this] {
                if (actions_.milestoneDone) actions_.milestoneDone();
            },
            e);
        // The page is drawn anew for every state and tab: the moment plays
        // once for its milestone while this page lives.
        if (playedMilestone_ == milestone.key()) {
            banner->mark()->showDrawn();
        } else {
            playedMilestone_ = milestone.key();
            if (isVisible()) banner->enter();
        }
        page_->addContent(banner);
    }
    // Each banner is inserted at the top, so going backwards keeps their order: with A above B, B
    // goes in first and A then lands above it. Both end up over a new banner.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
        content->insertWidget(0, *it);
        (*it)->leave();
    }
    auto* tabs = tabControl();
    page_->addContent(tabs);
    // The alignment is set on an entry already in the layout, so this has to follow addContent().
    content->setAlignment(tabs, Qt::AlignHCenter);

    // A failed read is said so: left silent, a first read that failed would
    // show the empty state "No numbers yet." as if no dictation were stored.
    if (state_.loadError) {
        auto* box = new QWidget;
        box->setObjectName("insightsError");
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(12);
        v->addWidget(new EditorialEmptyState(QStringLiteral("Your history could not be read."),
                                             q("The figures shown before stay as they were. " + *state_.loadError)));
        auto* retry = new EditorialProminentButton(QStringLiteral("Try again"));
        retry->setObjectName("insightsRetry");
        connect(retry, &QAbstractButton::clicked, this, [this] {
            if (actions_.retry) actions_.retry();
        });
        v->addWidget(retry, 0, Qt::AlignLeft);
        page_->addContent(box);
    }
    // After a failed read the tab is left out if there are no dictations, as only the error box
    // has something true to say. With 120 dictations from an earlier read, the box and the tab
    // both appear.
    if (!state_.loadError || s.totalDictations > 0) page_->addContent(tab_ == Tab::usage ? usageTab() : voiceTab());

    auto* privacy = new QWidget;
    privacy->setObjectName("privacyLine");
    auto* pv = new QVBoxLayout(privacy);
    pv->setContentsMargins(0, 8, 0, 0);
    pv->addWidget(InsightsCards::symbolLabel("lock.shield", q(state_.privacyLine), EditorialStyles::footerText(e), e));
    page_->addContent(privacy);

    // Just for the first load: during a later refresh hasLoaded is already true and the figures on
    // the page stay without a spinner.
    spinner_->setVisible(state_.isLoading && !state_.hasLoaded);
    placeSpinner();
    // Comes after the content is added, since it starts from page_ and has to reach the new
    // widgets beneath it.
    propagateEnvironment(page_, e);
    if (seen) showAppeared(page_);
    // The new block was built with its new text, so the old text is put back first to give the
    // roll a start: going from "1,204" to "1,250", the block is set to "1,204" and then rolled to
    // "1,250". Unchanged figures are left alone, and so are those the new tab does not have.
    for (const auto& [name, before] : shownFigures)
        if (auto* block = dynamic_cast<TextBlock*>(page_->findChild<QWidget*>(QString::fromLatin1(name)));
            block && block->text() != before) {
            const QString now = block->text();
            block->setText(before);
            block->setText(now, TextBlock::Change::numericRoll);
        }
    // Once true it stays true. Content that loads while the page is hidden does not count here;
    // showEvent() sets the flag when the page comes into view.
    shownLoaded_ = shownLoaded_ || (state_.hasLoaded && isVisible());
}

// The spinner is in no layout, so nothing else would centre it again at the new size.
void InsightsPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSpinner();
}

void InsightsPageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (state_.hasLoaded) shownLoaded_ = true;
}

void InsightsPageView::placeSpinner() {
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    spinner_->raise();
}

// Returns either the empty state or the whole tab, made from state_ and owned by the caller once
// it is added to the page.
QWidget* InsightsPageView::usageTab() {
    const ViewEnvironment& e = environment_;
    const InsightsSnapshot& s = state_.snapshot;
    // "No numbers yet." is a statement about the history, so it needs a finished read without an
    // error. Until then the tab itself is built, even from an empty snapshot.
    if (state_.hasLoaded && !state_.loadError && s.totalDictations == 0) {
        auto* empty = new EditorialEmptyState(
            QStringLiteral("No numbers yet."),
            q("Hold " + state_.triggerName +
              " and speak. Words, speed, and how many days in a row you have used it will appear here."));
        empty->setObjectName("insightsEmpty");
        return empty;
    }
    auto* tab = new QWidget;
    tab->setObjectName("usageTab");
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(gutter);
    // Each rebuild makes a new StreakFlame that has not asked yet, so it is the answer of
    // claimFlameBounce that keeps the bounce from repeating on the same day. The share callback
    // reads the streak from state_ when clicked, not when the card was built.
    v->addWidget(new InsightsHeroView(
        s.facts, state_.isAtRisk, heatmapDays(s, e.locale),
        [this] { share(ShareCardContent::streak(state_.snapshot.facts.streak.current)); }, e,
        actions_.claimFlameBounce));
    v->addWidget(grid(230, {InsightsCards::speedCard(
                                s.medianWordsPerMinute, state_.typingBaseline,
                                SpeedComparison::sentence(s.medianWordsPerMinute, state_.typingBaseline, e.locale), e),
                            InsightsCards::totalWordsCard(s, e), InsightsCards::fixesCard(s.fixes, e)}));

    // Where you dictate: kinds beside apps with a 140-point divider between
    // them while both fit side by side, else one under the other.
    const auto kindsColumn = [&] {
        // A function and not a finished widget, because the wide and the narrow arrangement each
        // need a column of their own: a widget can have just one parent.
        auto* kinds = new QWidget;
        auto* kv = new QVBoxLayout(kinds);
        kv->setContentsMargins(0, 0, 0, 0);
        kv->setSpacing(8);
        kv->addWidget(new TextBlock(q(InsightsWording::byKindTitle()), EditorialStyles::label(e)));
        if (s.categoryShares.empty())
            kv->addWidget(new TextBlock(QStringLiteral("No apps recorded yet."), EditorialStyles::footerText(e)));
        else
            kv->addWidget(
                new CategoryBarsView(s.categoryShares, EditorialColors::color(ColorToken::brandGraphic), 128));
        kv->addStretch(1);
        return kinds;
    };
    const auto appsColumn = [&] {
        auto* apps = new QWidget;
        auto* av = new QVBoxLayout(apps);
        av->setContentsMargins(0, 0, 0, 0);
        av->setSpacing(8);
        av->addWidget(new TextBlock(QStringLiteral("By app"), EditorialStyles::label(e)));
        av->addWidget(InsightsCards::appUsageList(state_.appRows, e));
        av->addStretch(1);
        return apps;
    };
    // Holds both arrangements, each complete, so the width can change without a rebuild. Content
    // added to one has to be added to the other as well.
    auto* where = new FittingStack;
    where->setObjectName("whereYouDictate");
    auto* wide = new QWidget;
    wide->setObjectName("whereYouDictateWide");
    auto* wl = new QHBoxLayout(wide);
    wl->setContentsMargins(0, 0, 0, 0);
    // The spacing applies on both sides of the divider, so the columns stand 32 + 32 points plus
    // the divider's width apart.
    wl->setSpacing(2 * gutter);
    wl->addWidget(kindsColumn(), 1, Qt::AlignTop);
    auto* between = new EditorialDivider(EditorialDivider::Axis::vertical);
    between->setFixedHeight(whereDividerHeight);
    wl->addWidget(between, 0, Qt::AlignTop);
    wl->addWidget(appsColumn(), 1, Qt::AlignTop);
    where->addAlternative(wide);
    auto* narrow = new QWidget;
    narrow->setObjectName("whereYouDictateNarrow");
    auto* nl = new QVBoxLayout(narrow);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(gutter);
    nl->addWidget(kindsColumn());
    nl->addWidget(new EditorialDivider);
    nl->addWidget(appsColumn());
    where->addAlternative(narrow);
    v->addWidget(InsightsCards::titledCard(QStringLiteral("Where you dictate"), where, e));
    v->addWidget(
        InsightsCards::titledCard(QStringLiteral("Personal bests"), InsightsCards::personalBests(s.facts, e), e));

    // How the typing time is counted.
    auto* typing = new QWidget;
    auto* tv = new QVBoxLayout(typing);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(8);
    // The reading style with its ink toned down; the opacity follows the increased contrast
    // setting, so it has to be taken from the environment and not written as a number.
    TextStyle quiet = EditorialStyles::readingText(e);
    quiet.ink = TextStyle::Ink::quiet;
    quiet.inkOpacity = quietInkOpacity(e.increaseContrast);
    tv->addWidget(new TextBlock(q(state_.timeSavedExplanation), quiet));
    auto* stepper = new QSpinBox;
    stepper->setObjectName("typingBaseline");
    // Steps stop at the ends of the range: 118 goes up to 120, not 123. A stored baseline outside
    // it is shown at the nearest end, 8 as 10, while state_ keeps its own value.
    stepper->setRange(10, 120);
    stepper->setSingleStep(5);
    // Set before the signal is connected below. The other way round, building the page would
    // report the value as a change made by the user.
    stepper->setValue(int(state_.typingBaseline));
    stepper->setPrefix(QStringLiteral("Typing baseline: "));
    stepper->setSuffix(QStringLiteral(" words a minute"));
    stepper->setKeyboardTracking(false);
    // A stepper: the value moves only by its steps of 5, never by typing.
    if (auto* field = stepper->findChild<QLineEdit*>()) field->setReadOnly(true);
    stepper->setFont(Fonts::systemFont(12));
    // If the callback leads to setState(), the rebuild replaces this very stepper while its button
    // may still be pressed, which is a reason to request a rebuild there and not run it at once.
    connect(stepper, &QSpinBox::valueChanged, this, [this](int value) {
        if (actions_.setTypingBaseline) actions_.setTypingBaseline(value);
    });
    tv->addWidget(stepper, 0, Qt::AlignLeft);
    tv->addStretch(1);

    v->addWidget(grid(320, {InsightsCards::titledCard(QStringLiteral("All time"), InsightsCards::allTime(s, e), e),
                            InsightsCards::titledCard(
                                QStringLiteral("Most corrected words"),
                                InsightsCards::correctedWords(s.facts.mostCorrectedWords, state_.editChord, e), e),
                            InsightsCards::titledCard(QStringLiteral("Accuracy"), InsightsCards::accuracy(s, e), e),
                            InsightsCards::titledCard(QStringLiteral("How the typing time is counted"), typing, e)}));
    return tab;
}

// Below the word threshold the tab is a single progress card; from it on, the voice card and the
// fact tiles. The test is on the total of words, so exactly 2000 already unlocks.
QWidget* InsightsPageView::voiceTab() {
    const ViewEnvironment& e = environment_;
    const InsightsSnapshot& s = state_.snapshot;
    constexpr std::int64_t unlockWords = 2000;
    if (s.totalWords < unlockWords) {
        auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
        card->setObjectName("voiceProgress");
        card->contentLayout()->setSpacing(16);
        card->addContent(new TextBlock(QStringLiteral("Your voice"), EditorialStyles::label(e)));
        card->addContent(new TextBlock(QStringLiteral("Not enough dictation yet"), EditorialStyles::pageTitle(e)));
        card->addContent(
            new TextBlock(q(InsightsWording::voiceCardProgressLine(
                              s.totalWords, std::max<std::int64_t>(0, unlockWords - s.totalWords), e.locale)),
                          EditorialStyles::readingText(e, true)));
        auto* bar = new TintedProgressBar(resolve(EditorialTint::track(), e), resolve(ColorToken::brandGraphic, e));
        bar->setObjectName("voiceProgressBar");
        // 500 words give 0.25 and a value of 25. As the value is cut and not rounded, 1999 words
        // give 99, so the bar does not read 100 while the card is still locked.
        const double fraction = std::min(1.0, double(s.totalWords) / double(unlockWords));
        // In whole percent, cut: what assistive technologies read as its value.
        bar->setRange(0, 100);
        bar->setValue(int(fraction * 100));
        bar->setTextVisible(false);
        bar->setAccessibleName(QStringLiteral("Progress to your voice card"));
        bar->setAccessibleDescription(QString::number(int(fraction * 100)) + " percent");
        card->addContent(bar);
        return card;
    }
    auto* tab = new QWidget;
    tab->setObjectName("voiceTab");
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(gutter);

    // Without a profile the card is left out and the tiles below still appear.
    if (state_.voiceProfile) {
        // The text and its origin travel together; without a text the flag for the model is not
        // passed on at all.
        std::optional<VoiceCardSummary> summary;
        if (state_.voiceSummary) summary = VoiceCardSummary{*state_.voiceSummary, state_.voiceSummaryIsFromModel};
        v->addWidget(new YourVoiceCard(
            *state_.voiceProfile, summary, state_.isGeneratingVoiceSummary,
            [this] {
                if (actions_.writeVoiceSummary) actions_.writeVoiceSummary();
            },
            e));
    }

    // Both may be absent. The tile then gets neither a word nor a count, so the two tests in each
    // tile have to agree.
    const auto& used = s.mostUsedWord;
    const auto& corrected = s.mostCorrectedWord;
    // Takes the first row as it stands, so the place named depends on the order in which appRows
    // arrives. Without rows the line is made without an application.
    std::optional<std::string> topApp;
    if (!state_.appRows.empty()) topApp = state_.appRows.front().displayName;
    const auto peak = InsightsWording::peakTimeLine(s.peakWeekday, s.peakHour, topApp, e.locale);
    v->addWidget(grid(
        196,
        {new CatchphraseCard(s.catchphrase, e),
         // The count is written with "times" also for one.
         new FactTile({"Most used word", used ? std::optional(used->word) : std::nullopt,
                       used ? std::optional(NumberFormat::grouped(used->count, e.locale) + " times") : std::nullopt},
                      e),
         new FactTile({"Most corrected word", corrected ? std::optional(corrected->word) : std::nullopt,
                       corrected
                           ? std::optional("corrected " + NumberFormat::grouped(corrected->count, e.locale) + " times")
                           : std::nullopt},
                      e),
         new FactTile({"Peak time and place", peak, std::nullopt}, e)}));
    return tab;
}

} // namespace quillotte
