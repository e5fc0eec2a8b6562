/*
 * Keeps the widgets of the home page in step with the newest `HomePageState`. `setState` and
 * `setEnvironment` store what they are given and ask `deferredRebuild_` for a draw; `draw` then
 * compares `state_` with `drawn_` and replaces only the parts that differ, or calls `build` when
 * the arrangement or the environment has changed. The part pointers are null for parts the present
 * arrangement lacks, so they are tested before use. The nod runs beside this: a risen count starts
 * it, `endNod` ends it, and each draw hands `nodding_` to the hero. Waveform samples skip the draw
 * and reach the hero directly.
 */
#include "DictationUI/Home/HomePageView.h"

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Home/HomeHeroView.h"
#include "DictationUI/Home/HomeLeadCard.h"
#include "DictationUI/Home/HomePageRules.h"
#include "DictationUI/Home/HomeTodayCard.h"
#include "DictationUI/Home/HomeTodayDictationsCard.h"
#include "DictationUI/Kit/LayoutSwap.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachInvitationCard.h"

#include <QCheckBox>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace quillotte {

namespace {

// Two cards side by side from 756 points, one over the other below.
class CardGrid final : public QWidget {
public:
    CardGrid(QWidget* first, QWidget* second) {
        layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(16);
        // Equal stretch gives both cards the same share of the width.
        layout_->addWidget(first, 1, Qt::AlignTop);
        // Each card keeps its own height, side by side too.
        layout_->addWidget(second, 1, Qt::AlignTop);
    }
    bool isSideBySide() const { return layout_->direction() == QBoxLayout::LeftToRight; }
    // Puts `replacement` where `card` stands and deletes `card`.
    void replace(QWidget* card, QWidget* replacement) { swapInLayout(*layout_, card, replacement); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The new width decides: 756 puts the cards side by side, 755 stacks them.
        const auto direction =
            event->size().width() >= HomePageView::gridWideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (direction != layout_->direction()) layout_->setDirection(direction);
    }

private:
    QBoxLayout* layout_;
};

} // namespace

HomePageView::HomePageView(HomePageActions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("homePage");
    // `build` puts each new page into this layout, so it has to exist before the first draw.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    deferredRebuild_ = new RebuildWhenNoButtonIsDown(this, [this] { draw(); });
}

HomePageView::~HomePageView() {
    // The waiting callback holds `this`; cancelling guarantees that it does not run on a destroyed
    // page.
    if (cancelNod_) cancelNod_();
}

void HomePageView::finishNodForTesting() {
    if (nodding_) endNod();
}

void HomePageView::startNod() {
    // Without a timer nothing would end the nod, so none begins.
    if (!actions_.afterDelay) return;
    // The hero is not told here: the draw that `setState` asks for right after passes the flag on.
    nodding_ = true;
    cancelNod_ = actions_.afterDelay(nodDuration, [this] { endNod(); });
}

// The wait ended, or was cut short by a second rise or by a headline that
// needs attention: either way the nod ends here.
void HomePageView::endNod() {
    // The member is emptied before the call, so a second `endNod` finds nothing left to cancel.
    // This also runs when the wait has simply run out.
    if (auto cancel = std::exchange(cancelNod_, {})) cancel();
    nodding_ = false;
    if (hero_) hero_->setNodding(false);
}

void HomePageView::setState(const HomePageState& state) {
    // Equality leaves out `timeOf` and `appName`, since functions cannot be compared: a state that
    // differs only in those ends here and is not drawn.
    if (state_ && *state_ == state) return;
    // A rise of today's count starts the nod; a second rise while it runs
    // ends it there, as the wait it cuts short clears it. The nod belongs to
    // the live area, which a headline that needs attention has not: there a
    // rise starts nothing, and a nod under way ends with the area.
    if (state.status.needsAttention) {
        if (nodding_) endNod();
    } else if (state_ && state.todayDictationCount > state_->todayDictationCount) {
        if (nodding_)
            endNod();
        else
            startNod();
    }
    // Stored only after the count was compared with the old one, and before the request, because
    // `draw` reads `state_`. The very first state has no earlier count and so starts no nod.
    state_ = state;
    deferredRebuild_->request();
}

void HomePageView::setWaveform(const WaveformSampleBuffer& buffer) {
    // Kept as well as passed on, so that a hero made later starts with the present samples.
    waveform_ = buffer;
    if (hero_) hero_->setWaveform(buffer);
}

void HomePageView::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    // `draw` reads `state_` without a test, so before the first state the environment is only
    // remembered; the first build uses it.
    if (state_) deferredRebuild_->request();
}

bool HomePageView::cardsSideBySide() const {
    // `grid_` is null unless the page has both cards, and the cast of a null pointer is null, so
    // the answer is then false.
    const auto* grid = dynamic_cast<const CardGrid*>(grid_);
    return grid && grid->isSideBySide();
}

HomePageView::Arrangement HomePageView::arrangementOf(const HomePageState& state) {
    const std::optional<HomePageRules::Latest> latest =
        HomePageRules::latest(state.latestRecord, state.lastInsertedText);
    Arrangement arrangement;
    arrangement.isFirstRun = HomePageRules::isFirstRun(state.hasHistory, state.hasLoaded, latest.has_value());
    arrangement.hasLatest = latest.has_value();
    // With a history still loading and nothing inserted, this and `hasLatest` are both false: the
    // page then has no lead card at all, rather than first-run advice that might vanish a moment
    // later.
    arrangement.hasFirstDictationCard = !latest && (state.hasLoaded || !state.hasHistory);
    arrangement.showsInvitation = state.showsInvitation;
    return arrangement;
}

void HomePageView::draw() {
    ++draws_;
    const HomePageState& state = *state_;
    const Arrangement arrangement = arrangementOf(state);
    if (!page_ || !drawn_ || !(arrangement == arrangement_) || !(environment_ == drawnEnvironment_)) {
        build();
        return;
    }
    const HomePageState& before = *drawn_;
    // False means that the hero cannot take the new state in place. Its successor then picks up
    // the tint from the old hero, which must happen while that one still stands in the page.
    if (!hero_->applyState(state, arrangement_.isFirstRun, actions_)) {
        auto* hero = makeHero(state);
        hero->continueTintFrom(*hero_);
        page_->replaceContent(hero_, hero);
        hero_ = hero;
    }
    hero_->setNodding(nodding_);
    if (pause_->isChecked() != state.isPaused) {
        // Setting the switch from code would otherwise emit `toggled` and call `setPaused` as if
        // someone had pressed it.
        const QSignalBlocker quiet(pause_);
        pause_->setChecked(state.isPaused);
    }
    const std::optional<HomePageRules::Latest> latest =
        HomePageRules::latest(state.latestRecord, state.lastInsertedText);
    // The chosen texts are compared, not the raw fields, so a change that leaves the choice alone
    // keeps the card. The trigger's name counts only when there is no dictation to show.
    const bool leadChanged = latest != HomePageRules::latest(before.latestRecord, before.lastInsertedText) ||
                             (!latest && state.triggerName != before.triggerName);
    if (lead_ && leadChanged) {
        auto* lead = new HomeLeadCard(latest, state, actions_, environment_);
        propagateEnvironment(lead, environment_);
        // With a dictation the lead card stands in the grid beside Today; on a first run it stands
        // directly on the page, so each case has its own way to swap it.
        if (auto* grid = dynamic_cast<CardGrid*>(grid_))
            grid->replace(lead_, lead);
        else
            page_->replaceContent(lead_, lead);
        lead_ = lead;
    }
    if (today_) today_->applyState(state);
    if (todayDictations_ && (!HomePageRules::samePageFields(state.todayRecords, before.todayRecords) ||
                             !HomePageRules::samePageFields(state.latestRecord, before.latestRecord) ||
                             state.todayDictationCount != before.todayDictationCount)) {
        auto* rest = new HomeTodayDictationsCard(state, actions_, environment_);
        propagateEnvironment(rest, environment_);
        page_->replaceContent(todayDictations_, rest);
        todayDictations_ = rest;
    }
    // Has to come last: `before` refers to the value inside `drawn_`, and an earlier assignment
    // would compare the new state with itself.
    drawn_ = state;
}

HomeHeroView* HomePageView::makeHero(const HomePageState& state) {
    auto* hero = new HomeHeroView(state, arrangement_.isFirstRun, actions_, environment_);
    if (waveform_) hero->setWaveform(*waveform_);
    hero->setNodding(nodding_);
    propagateEnvironment(hero, environment_);
    return hero;
}

void HomePageView::build() {
    ++builds_;
    const HomePageState& state = *state_;
    const std::optional<HomePageRules::Latest> latest =
        HomePageRules::latest(state.latestRecord, state.lastInsertedText);
    // Set before any part is made, because `makeHero` reads the first-run flag from it.
    arrangement_ = arrangementOf(state);
    drawn_ = state;
    drawnEnvironment_ = environment_;

    // Today's figures as shown, so that changed ones roll into the new card.
    std::array<QString, 3> shownToday;
    // Read while the old Today card still exists; its pointer is cleared below.
    if (today_)
        for (int i = 0; i < 3; ++i) shownToday[std::size_t(i)] = today_->cell(i)->numberText()->text();
    if (page_) {
        layout()->removeWidget(page_);
        // Deleted later, not at once, so that an event still being handled inside the old page can
        // finish. The pointers below are cleared right away, since nothing may use the old parts
        // any more.
        page_->deleteLater();
    }
    hero_ = nullptr;
    pause_ = nullptr;
    invitation_ = nullptr;
    lead_ = nullptr;
    today_ = nullptr;
    todayDictations_ = nullptr;
    grid_ = nullptr;

    EditorialPageLayout pageLayout;
    pageLayout.spacing = 16;
    pageLayout.maximumWidth = 1080;
    pageLayout.topMargin = 20;
    pageLayout.alignment = EditorialPageLayout::Alignment::centre;
    pageLayout.centresWhenShort = arrangement_.isFirstRun;
    page_ = new EditorialPage(pageLayout);
    layout()->addWidget(page_);

    hero_ = makeHero(state);
    page_->addContent(hero_);

    auto* rows = new EditorialRows;
    auto* toggle = new SwitchToggle(environment_);
    toggle->setObjectName("homePause");
    toggle->setAccessibleName(QStringLiteral("Pause dictation"));
    toggle->setAccessibleDescription(QStringLiteral("The trigger is ignored while this is on."));
    toggle->setChecked(state.isPaused);
    // Connected after the switch has its first value, so building the page does not call
    // `setPaused`. The lambda holds its own copy of the action.
    connect(toggle, &QCheckBox::toggled, this, [set = actions_.setPaused](bool on) {
        if (set) set(on);
    });
    pause_ = toggle;
    rows->addRow(new EditorialRow(QStringLiteral("Pause dictation"),
                                  QStringLiteral("The trigger is ignored while this is on."), toggle));
    page_->addContent(rows);

    if (state.showsInvitation) {
        invitation_ = new TeachInvitationCard(false, actions_.acceptInvitation, actions_.declineInvitation);
        page_->addContent(invitation_);
    }

    if (latest) {
        lead_ = new HomeLeadCard(latest, state, actions_, environment_);
        today_ = new HomeTodayCard(state, environment_);
        grid_ = new CardGrid(lead_, today_);
        page_->addContent(grid_);
        todayDictations_ = new HomeTodayDictationsCard(state, actions_, environment_);
        page_->addContent(todayDictations_);
    } else if (arrangement_.hasFirstDictationCard) {
        lead_ = new HomeLeadCard(std::nullopt, state, actions_, environment_);
        page_->addContent(lead_);
    }
    propagateEnvironment(page_, environment_);
    if (today_)
        for (int i = 0; i < 3; ++i) today_->cell(i)->rollFrom(shownToday[std::size_t(i)]);
}

} // namespace quillotte
