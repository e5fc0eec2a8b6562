/*
 * Exercises the sidebar's entries, the shared selection, the main window view and the painted rows
 * by driving real widgets and reading back state, geometry and pixels. The view tests share one
 * selection: a test changes it, or presses something in the view, and checks that the other side
 * followed. Factories supply plain labels as pages and settings, so a test can see what the view
 * asked for. Animations are stepped with seek and finish calls instead of waiting, and are often
 * run both with and without reduced motion. The render tests compare a painted widget with an
 * image drawn directly by the drawing helpers.
 */
#include "DictationUI/Shell/MainWindowView.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Rules/RulesStrings.h"
#include "DictationUI/Shell/SettingsBoxFrame.h"
#include "DictationUI/Shell/SidebarEntry.h"
#include "DictationUI/Shell/SidebarRowLabel.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillotte {
namespace {

TEST(SidebarEntry, ListsTheSevenPagesInOrderWithTheirTitlesAndIcons) {
    const auto& all = SidebarEntry::all();
    // Fatal, because the fixed indices below would read past the end of a shorter list.
    ASSERT_EQ(all.size(), 7u);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Ties the sidebar's order to the order of the enumeration, so moving an item in only one
        // of them fails here.
        EXPECT_EQ(all[i].page, allCases<MainWindowItem>()[i]);
        titles.push_back(all[i].title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Home", "History", "Insights", "Voice", "Rules", "Kinds", "Commands"}));
    // One entry of each icon form is checked: index 0, Home, has a symbol, and index 4, Rules, a
    // kind mark.
    EXPECT_EQ(all[0].icon, SidebarEntry::Icon::symbol("mic"));
    EXPECT_EQ(all[4].icon, SidebarEntry::Icon::kindMark(KindMarkKind::normalRules()));
    EXPECT_EQ(fromRawValue<MainWindowItem>("insights"), MainWindowItem::insights);
    // Settings are no page: they show as a box over the current one, behind a flag of their own,
    // so the word parses to nothing.
    EXPECT_EQ(fromRawValue<MainWindowItem>("settings"), std::nullopt);
    EXPECT_EQ(fromRawValue<MainWindowPresenter>("panel"), MainWindowPresenter::panel);
}

TEST(SidebarEntry, TheVoiceAndRulesTitlesAreTheSharedTexts) {
    const auto& all = SidebarEntry::all();
    // Indices 3 and 4 are Voice and Rules in the order the test above fixes. A title reworded in
    // the sidebar but not in the page's own strings, or the reverse, fails here.
    EXPECT_EQ(all[3].title, TeachStrings::text(TeachStrings::Key::pageTitle));
    EXPECT_EQ(all[4].title, std::string(RulesStrings::title));
}

// A kind mark icon carries its kind: two marks of different kinds differ,
// and a symbol never equals a mark. Equal entries hash equal.
TEST(SidebarEntry, IconsCompareByCaseAndPayload) {
    using Icon = SidebarEntry::Icon;
    // The two marks are built separately, so this holds only if icons compare by value.
    EXPECT_EQ(Icon::kindMark(KindMarkKind::normalRules()), Icon::kindMark(KindMarkKind::normalRules()));
    EXPECT_NE(Icon::kindMark(KindMarkKind::normalRules()), Icon::kindMark(KindMarkKind::category(AppCategory::email)));
    EXPECT_NE(Icon::symbol("mic"), Icon::symbol("clock"));
    const SidebarEntry a{MainWindowItem::rules, "Rules", Icon::kindMark(KindMarkKind::normalRules())};
    const SidebarEntry b = a;
    EXPECT_EQ(a, b);
    // An unordered container looks in the bucket the hash names, so equal values with different
    // hashes would not be found again. Unequal values may share a hash, and nothing here forbids
    // that.
    EXPECT_EQ(std::hash<SidebarEntry>{}(a), std::hash<SidebarEntry>{}(b));
    EXPECT_EQ(std::hash<Icon>{}(a.icon), std::hash<Icon>{}(b.icon));
    // Page and title match, so the icon's payload alone has to make these two differ.
    EXPECT_NE(a, (SidebarEntry{MainWindowItem::rules, "Rules", Icon::kindMark(KindMarkKind::letter("R"))}));
}

TEST(MainWindowSelection, TellsObserversOnlyOfRealChanges) {
    MainWindowSelection selection;
    int told = 0;
    auto subscription = selection.item.subscribe([&](const MainWindowItem&) { ++told; });
    // A new selection already stands on Home, so this set changes nothing. The count of 0 also
    // shows that subscribing does not itself deliver the current value.
    selection.item.set(MainWindowItem::home);
    EXPECT_EQ(told, 0);
    selection.item.set(MainWindowItem::voice);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(MainWindowSelection::pageKey(MainWindowItem::insights), MainWindowItem::insights);
    EXPECT_EQ(MainWindowSelection::pageKey(MainWindowItem::history), MainWindowItem::history);
    selection.isShowingSettings.set(true);
    // No presenter has been set, so these two checks also fix the starting one as the window. The
    // flag alone is not enough: a host shows settings only if it is the presenter too.
    EXPECT_FALSE(selection.settingsShownIn(MainWindowPresenter::panel));
    EXPECT_TRUE(selection.settingsShownIn(MainWindowPresenter::window));
}

// Every view a test builds through show() gets the same selection, which is how a window and a
// panel come to share state. GoogleTest makes a new fixture for each test, but not for each pass
// of a loop inside one, so such loops put the selection back themselves. Views are locals of the
// test body and are gone before the selection they refer to.
class MainWindowViewTest : public ::testing::Test {
protected:
    // Qt cannot construct a widget without an application object, so it has to exist before the
    // test body runs.
    void SetUp() override { testing::ensureApplication(); }

    // The lambdas capture the fixture, so the returned factories must not be used after it is
    // gone.
    MainWindowView::Factories factories() {
        MainWindowView::Factories f;
        f.page = [this](MainWindowItem item) {
            ++pagesMade;
            return new QLabel(QString::fromLatin1(rawValue(item).data()));
        };
        f.settingsBox = [this](std::function<void()> close) {
            // Kept so that a test can close the box the way the settings would. A later box
            // overwrites it, so with several views it belongs to the box made last.
            closeBox = std::move(close);
            return new QLabel("settings");
        };
        return f;
    }
    // The fixed size keeps geometry independent of the platform's default. Processing events
    // delivers the pending show, resize and layout work before a test measures anything.
    std::unique_ptr<MainWindowView> show(MainWindowPresenter container) {
        auto view = std::make_unique<MainWindowView>(selection, container, factories());
        view->resize(1080, 680);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    MainWindowSelection selection;
    // Counts pages over all views of a test, including those made on opening, so compare it with
    // an earlier reading and not with a fixed number.
    int pagesMade = 0;
    // Empty until a box has been made. Calling an empty std::function throws, so make sure a box
    // was opened first.
    std::function<void()> closeBox;
};

// Under the divider the settings row takes the column's whole width; its
// label stands 10 points in from the sides and 8 from the top and bottom,
// and the hover fill covers all of that padded area.
TEST_F(MainWindowViewTest, TheSettingsRowSpansTheColumnWithItsLabelPaddedTenAndEight) {
    auto view = show(MainWindowPresenter::window);
    SidebarRowLabel* row = view->settingsRow();
    QWidget* column = row->parentWidget();
    EXPECT_EQ(row->geometry().left(), 0);
    // QRect::right() is left + width - 1: a row filling a column 200 wide ends at 199.
    EXPECT_EQ(row->geometry().right(), column->width() - 1);
    // For a row 200 by 44 this gives a label from 10 to 190 and from 8 to 36, that is 180 by 28.
    EXPECT_EQ(row->labelRect(), row->highlightRect().adjusted(10, 8, -10, -8));
    EXPECT_EQ(row->highlightRect(), QRectF(row->rect()));
    // The padding is added around the row height and not taken out of it, so the label alone is
    // still at least that tall.
    EXPECT_GE(row->labelRect().height(), MainWindowView::rowHeight);
}

TEST_F(MainWindowViewTest, AClickedRowBecomesThePageAndOnlyItIsHighlighted) {
    auto view = show(MainWindowPresenter::window);
    EXPECT_EQ(view->currentPageKey(), MainWindowItem::home);
    SidebarRowLabel* history = view->rowFor(MainWindowItem::history);
    // Fatal, since the click below needs a real widget to land on.
    ASSERT_TRUE(history);
    QTest::mouseClick(history, Qt::LeftButton);
    EXPECT_EQ(selection.item.get(), MainWindowItem::history);
    int highlighted = 0;
    // Counts over all entries, so a row that kept its highlight after losing the selection shows
    // up as a total of 2.
    for (const auto& entry : SidebarEntry::all()) highlighted += view->rowFor(entry.page)->isSelected() ? 1 : 0;
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(history->isSelected());

    // The highlight reaches beyond the label: 8 points on the sides, 4 above and below.
    EXPECT_EQ(history->labelRect(), history->highlightRect().adjusted(8, 4, -8, -4));
    const QImage image = history->grab().toImage();
    const QColor fill = Painting::resolve(ColorToken::selectionFill, {});
    // Four pixels in from the right edge lies in the 8 point side padding, where the fill is seen
    // with neither title nor icon over it. The tolerance of 3 per channel absorbs rounding in the
    // painting.
    const QColor sampled = image.pixelColor(image.width() - 4, image.height() / 2);
    EXPECT_NEAR(sampled.red(), fill.red(), 3);
    EXPECT_NEAR(sampled.green(), fill.green(), 3);
    EXPECT_NEAR(sampled.blue(), fill.blue(), 3);
}

TEST_F(MainWindowViewTest, InsightsAndHistoryEachShowTheirOwnPage) {
    auto view = show(MainWindowPresenter::window);
    selection.item.set(MainWindowItem::insights);
    // Read after the first change, so that the pages made on opening and for Insights stay out of
    // the comparisons.
    const int made = pagesMade;
    // The fixture's factory sets no object name, so the name comes from the view: "page-" followed
    // by the item's raw value. No events are processed after the set, so the view has to swap its
    // page within that call.
    EXPECT_EQ(view->currentPage()->objectName(), "page-insights");
    selection.item.set(MainWindowItem::insights);
    EXPECT_EQ(pagesMade, made) << "choosing the shown page again makes nothing";
    selection.item.set(MainWindowItem::history);
    // Exactly one more: History is made when it is chosen, not ahead of time along with another
    // page.
    EXPECT_EQ(pagesMade, made + 1);
    EXPECT_EQ(view->currentPage()->objectName(), "page-history");
    EXPECT_EQ(view->currentPageKey(), MainWindowItem::history);
}

// Both views listen to the same flag, so the window hears of the panel's settings as well. Only
// the presenter tells the two apart.
TEST_F(MainWindowViewTest, TheSettingsBoxShowsOnlyInThePresentingHost) {
    auto window = show(MainWindowPresenter::window);
    auto panel = show(MainWindowPresenter::panel);
    selection.presenter.set(MainWindowPresenter::panel);
    panel->settingsRow()->onChoose();
    EXPECT_TRUE(selection.isShowingSettings.get());
    EXPECT_TRUE(panel->settingsBox());
    EXPECT_FALSE(window->settingsBox());
    // The host without the box has to stay usable although the shared flag is on.
    EXPECT_TRUE(window->sidebar()->isEnabled());
    ASSERT_TRUE(closeBox);
    closeBox();
    EXPECT_FALSE(selection.isShowingSettings.get());
    EXPECT_FALSE(panel->settingsBox());
}

TEST_F(MainWindowViewTest, SettingsChosenInAHostShowInThatHostEvenWhenTheOtherPresented) {
    auto window = show(MainWindowPresenter::window);
    // The tray presentation named the panel; the window's own row is pressed.
    selection.presenter.set(MainWindowPresenter::panel);
    // Calls the row's handler directly, as a press would. The view has to name itself the
    // presenter as well as raise the flag; with the panel still named, this window would show
    // nothing.
    window->settingsRow()->onChoose();
    EXPECT_EQ(selection.presenter.get(), MainWindowPresenter::window);
    EXPECT_TRUE(window->settingsBox());
}

TEST_F(MainWindowViewTest, PagesTheSettingsBoxAndHoversMoveAndStandStillUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        // The selection outlives each pass. Without this reset the second pass would open with the
        // box already up and Voice already chosen, and choosing Voice again would change nothing,
        // leaving no page change to look at.
        selection.item.set(MainWindowItem::home);
        selection.isShowingSettings.set(false);
        auto view = show(MainWindowPresenter::window);
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        // Given before anything changes, so that the page change and the box below already run
        // under it.
        view->setEnvironment(environment);

        QWidget* home = view->currentPage();
        selection.item.set(MainWindowItem::voice);
        // The entrance runs from 0 to 1 and has only just begun. A small bound is used instead of
        // 0 because some real time may pass before it is read.
        EXPECT_LT(view->pageEntrance(), 0.05);
        EXPECT_EQ(view->outgoingPage(), home) << "the old page fades out over the new one's entrance";
        // Comparing with !reduceMotion covers both passes in one check: the inequality must hold
        // with motion and must not hold without it. The same form is used further down.
        EXPECT_EQ(view->currentPage()->geometry().top() > home->geometry().top(), !reduceMotion)
            << "the new page rises from below, except under Reduce Motion";
        // Jumps to the end state: the entrance is exactly 1, the old page is let go, and the
        // opacity effect is taken off, since Qt keeps drawing a widget through an offscreen image
        // for as long as an effect is set.
        view->finishAnimations();
        EXPECT_DOUBLE_EQ(view->pageEntrance(), 1);
        EXPECT_EQ(view->outgoingPage(), nullptr);
        EXPECT_EQ(view->currentPage()->graphicsEffect(), nullptr);

        view->showSettings();
        ASSERT_TRUE(view->settingsBox());
        EXPECT_LT(view->settingsBoxEntrance(), 0.05);
        // Taken at the start of the entrance, to compare with the final size: at a scale of 0.98 a
        // box 800 wide would enter at 784.
        const QSize entering = view->settingsBox()->size();
        // The box appears with the appear spring (response 0.35 s, damping
        // 0.82), the 0.2 s fade under Reduce Motion.
        view->seekSettingsBoxForTesting(0.1);
        // The seek pins the time to 0.1 s and the expected value comes from the same curve, so the
        // result does not depend on how fast the test runs.
        EXPECT_NEAR(view->settingsBoxEntrance(), PillMotion::appear(reduceMotion).progress(0.1), 1e-9);
        view->finishAnimations();
        EXPECT_EQ(view->settingsBox()->size().width() > entering.width(), !reduceMotion)
            << "the box scales up from 0.98, except under Reduce Motion";

        SidebarRowLabel* row = view->settingsRow();
        row->setEnvironment(environment);
        // Hover is switched on by hand, without a pointer. The fill is read straight after:
        // already complete under Reduce Motion, otherwise still on its way.
        row->setHovered(true);
        if (reduceMotion)
            EXPECT_DOUBLE_EQ(row->hoverFill(), 1);
        else
            EXPECT_LT(row->hoverFill(), 0.5) << "the hover fill fades in";
    }
}

// The box lies over a dimmed backdrop: a click on the backdrop and Escape
// close it, a click inside it does not; it is clipped to rounded corners on
// the window's ground, and the content beneath stays visible, darkened.
// The box is as large as the settings ask, centred, with no margin of its
// own; only a host smaller than that bounds it.
TEST_F(MainWindowViewTest, TheSettingsBoxTakesTheSizeTheSettingsAskFor) {
    // Has nothing but a size hint, so the expected geometry rests on two numbers chosen here and
    // not on a font's metrics.
    class Asks final : public QWidget {
    public:
        QSize sizeHint() const override { return {860, 600}; }
    };
    MainWindowView::Factories f = factories();
    // Replaces the fixture's factory and drops the callback, so closeBox stays empty in this test.
    f.settingsBox = [](std::function<void()>) { return new Asks; };
    MainWindowView view(selection, MainWindowPresenter::window, f);
    view.resize(1080, 680);
    view.show();
    view.showSettings();
    // The entrance scales the box, so it must be over before the size is measured.
    view.finishAnimations();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.settingsBox());
    // Works out to a left of 110 and a top of 40, with the full 860 by 600 asked for.
    EXPECT_EQ(view.settingsBox()->geometry(), QRect((1080 - 860) / 2, (680 - 600) / 2, 860, 600));
    view.resize(900, 580);
    QCoreApplication::processEvents();
    // In a host of 900 by 580 the width still fits but the height does not: min(600, 580) = 580,
    // so the box takes the host's whole height.
    EXPECT_EQ(view.settingsBox()->size(), QSize(860, std::min(600, view.height())));
}

TEST_F(MainWindowViewTest, TheSettingsBoxClosesOnTheBackdropAndEscapeButNotOnAClickInside) {
    auto view = show(MainWindowPresenter::window);
    view->activateWindow();
    view->showSettings();
    view->finishAnimations();
    QCoreApplication::processEvents();
    QWidget* box = view->settingsBox();
    ASSERT_TRUE(box);
    // Looked up by object name, which makes that name part of what these tests rely on.
    QWidget* backdrop = view->findChild<QWidget*>("settingsScrim");
    ASSERT_TRUE(backdrop);
    // It covers the whole view, so a click anywhere beside the box lands on it.
    EXPECT_EQ(backdrop->geometry(), view->rect());

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    EXPECT_TRUE(selection.isShowingSettings.get()) << "a click inside the box";
    // With corners of radius 12, the point (0, 0) lies outside the curve and (12, 12) inside it,
    // while the middle of the top edge is not cut at all.
    EXPECT_FALSE(box->mask().contains(QPoint(0, 0))) << "the corner is cut round";
    EXPECT_TRUE(box->mask().contains(QPoint(12, 12)));
    EXPECT_TRUE(box->mask().contains(QPoint(box->width() / 2, 0)));

    // Black at 0.2 over the window's ground, away from the box's shadow.
    const QImage shown = view->grab().toImage();
    const QColor ground = Painting::resolve(ColorToken::windowBackground, {});
    // Black at 0.2 leaves 0.8 of each channel, so a ground of 240 would show as 192.
    const QColor dimmed = shown.pixelColor(view->width() - 2, view->height() - 2);
    EXPECT_NEAR(dimmed.red(), ground.red() * 0.8, 3);
    EXPECT_NEAR(dimmed.blue(), ground.blue() * 0.8, 3);

    // A point near the corner, where the centred box does not cover the backdrop.
    QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(selection.isShowingSettings.get()) << "a click on the backdrop";

    view->showSettings();
    view->finishAnimations();
    QCoreApplication::processEvents();
    // The box is asked for again because the earlier pointer belongs to the closed one, which is
    // deleted once it has faded.
    ASSERT_TRUE(view->settingsBox());
    QTest::keyClick(view->settingsBox(), Qt::Key_Escape);
    EXPECT_FALSE(selection.isShowingSettings.get()) << "Escape";
}

// The box goes out the way it came in: it fades, shrinking back towards
// 0.98 unless motion is reduced, and while it goes the page beneath already
// takes the pointer.
TEST_F(MainWindowViewTest, TheSettingsBoxFadesOutAfterItClosesWhileThePageBeneathTakesThePointer) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        selection.isShowingSettings.set(false);
        auto view = show(MainWindowPresenter::window);
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        view->setEnvironment(environment);
        view->showSettings();
        view->finishAnimations();
        // A QPointer turns null when its widget is deleted. The check at the end relies on that; a
        // plain pointer would be left dangling.
        QPointer<QWidget> box = view->settingsBox();
        ASSERT_TRUE(box);
        const QSize shown = box->size();
        ASSERT_TRUE(closeBox);
        closeBox();
        EXPECT_FALSE(view->settingsBox()) << "closed";
        ASSERT_EQ(view->leavingSettingsBox(), box.data()) << "still on screen, on its way out";
        view->seekSettingsBoxForTesting(0.1);
        // Leaving runs the entrance backwards along the same curve: if the progress at 0.1 s were
        // 0.3, then 0.7 would be left. The check that more than 0.05 remains makes sure that the
        // box is looked at while it can still be seen.
        const double left = 1 - PillMotion::appear(reduceMotion).progress(0.1);
        EXPECT_NEAR(view->settingsBoxEntrance(), left, 1e-9);
        EXPECT_GT(left, 0.05);
        // The opacity has to be the entrance value itself, so that fade and scale cannot drift
        // apart.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(box->graphicsEffect());
        ASSERT_TRUE(effect);
        EXPECT_NEAR(effect->opacity(), left, 1e-9);
        EXPECT_EQ(box->width() < shown.width(), !reduceMotion);
        SidebarRowLabel* history = view->rowFor(MainWindowItem::history);
        const QPoint onRow = history->mapTo(view.get(), history->rect().center());
        // childAt passes over widgets that let mouse events through, so it names the one a click
        // would reach. The row's centre is first mapped into the view's coordinates, which childAt
        // expects.
        EXPECT_EQ(view->childAt(onRow), history) << "neither the backdrop nor the box takes the click";
        EXPECT_TRUE(history->isEnabled());
        view->finishAnimations();
        EXPECT_FALSE(view->leavingSettingsBox());
        // A widget given to deleteLater goes only when its DeferredDelete event is delivered, and
        // processEvents does not do that for a deletion asked for at this level. The event is
        // therefore sent by hand; nullptr stands for all receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(box) << "gone once it has faded";
        EXPECT_FALSE(view->findChild<QWidget*>("settingsScrim"));
    }
}

// Walks the accessibility tree depth first, as assistive technology could, and adds each element's
// object. It appends without clearing, so callers empty the vector between walks. Null children
// are skipped, but an element without a QObject adds a null entry. The depth limit ends the walk
// should the tree lead back into itself.
void collectReachable(QAccessibleInterface* element, std::vector<QObject*>& into, int depth = 0) {
    if (!element || depth > 40) return;
    into.push_back(element->object());
    for (int i = 0; i < element->childCount(); ++i) collectReachable(element->child(i), into, depth + 1);
}

// The box is modal for assistive technology: while it shows, the view's
// only child is the box, which carries the modal state; neither the page
// beneath nor the backdrop is reached. Once it is closed the page is
// reached again, and the backdrop and the box on its way out are not.
TEST_F(MainWindowViewTest, WhileTheSettingsBoxShowsAssistiveTechnologyReachesOnlyTheBox) {
    auto view = show(MainWindowPresenter::window);
    // Qt owns and caches this interface, so it is not deleted here, and the same root is asked
    // again after each change.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(root);
    std::vector<QObject*> reached;
    collectReachable(root, reached);
    // Shows that the walk does find the sidebar while no box is up; without this, its absence
    // later would prove nothing.
    EXPECT_NE(std::find(reached.begin(), reached.end(), view->sidebar()), reached.end());

    view->showSettings();
    QWidget* box = view->settingsBox();
    ASSERT_TRUE(box);
    QWidget* backdrop = view->findChild<QWidget*>("settingsScrim");
    ASSERT_TRUE(backdrop);
    // Fatal, because child(0) is read next and has to be the one and only child.
    ASSERT_EQ(root->childCount(), 1);
    QAccessibleInterface* only = root->child(0);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->object(), box);
    EXPECT_TRUE(only->state().modal);
    EXPECT_EQ(root->indexOfChild(only), 0);
    // The backdrop is a child widget of the view but not a child in the accessibility tree, for
    // which Qt's answer is -1.
    EXPECT_EQ(root->indexOfChild(QAccessible::queryAccessibleInterface(backdrop)), -1);
    reached.clear();
    collectReachable(root, reached);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QObject* beneath : {static_cast<QObject*>(view->sidebar()), static_cast<QObject*>(backdrop),
                             static_cast<QObject*>(view->currentPage())})
        EXPECT_EQ(std::find(reached.begin(), reached.end(), beneath), reached.end())
            << beneath->objectName().toStdString();

    closeBox();
    // Animations are deliberately not finished here: the box is still on screen and fading, so the
    // tree must have dropped it on closing and not on deletion.
    ASSERT_TRUE(view->leavingSettingsBox());
    reached.clear();
    collectReachable(root, reached);
    EXPECT_NE(std::find(reached.begin(), reached.end(), view->sidebar()), reached.end());
    EXPECT_EQ(std::find(reached.begin(), reached.end(), backdrop), reached.end());
    EXPECT_EQ(std::find(reached.begin(), reached.end(), box), reached.end());
}

// The sidebar button hides and shows the sidebar with the 0.2 s ease in and
// out: it fades while its column narrows, and ends hidden, or back at its own
// width with nothing over it. Under Reduce Motion it goes at once.
TEST_F(MainWindowViewTest, TheSidebarFadesAndNarrowsAsItTogglesAndGoesAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        // The collapsed state lives in the shared selection, so each pass starts from an open
        // sidebar.
        selection.isSidebarCollapsed.set(false);
        auto view = show(MainWindowPresenter::window);
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        view->setEnvironment(environment);
        const int full = view->sidebar()->width();
        // Fatal, because the widths below are measured against this value as the sidebar's own.
        ASSERT_EQ(full, int(MainWindowView::sidebarIdealWidth));

        view->toggleSidebar();
        EXPECT_EQ(view->isSidebarMoving(), !reduceMotion);
        EXPECT_EQ(view->sidebar()->isVisible(), !reduceMotion) << "it stays on screen while it fades out";
        if (!reduceMotion) {
            view->seekSidebarForTesting(0.1);
            // Hiding runs the reveal from 1 down to 0. Despite its name, the reducedFade curve is
            // what moves the sidebar in the pass with motion; under Reduce Motion it does not move
            // at all.
            EXPECT_NEAR(view->sidebarReveal(), 1 - PillMotion::reducedFade.progress(0.1), 1e-9);
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->sidebar()->graphicsEffect());
            ASSERT_TRUE(effect);
            EXPECT_NEAR(effect->opacity(), view->sidebarReveal(), 1e-9);
            // The column narrows through the sidebar's maximum width, which has to be strictly
            // between 0 and the full width on the way.
            EXPECT_LT(view->sidebar()->maximumWidth(), full);
            EXPECT_GT(view->sidebar()->maximumWidth(), 0);
        }
        // Under Reduce Motion there is nothing left to finish; the end state has to be the same in
        // both passes.
        view->finishAnimations();
        EXPECT_DOUBLE_EQ(view->sidebarReveal(), 0);
        EXPECT_FALSE(view->sidebar()->isVisible());

        view->toggleSidebar();
        EXPECT_EQ(view->isSidebarMoving(), !reduceMotion);
        // On the way back the sidebar must be visible from the start, or its fade in would not be
        // seen.
        EXPECT_TRUE(view->sidebar()->isVisible());
        view->finishAnimations();
        EXPECT_DOUBLE_EQ(view->sidebarReveal(), 1);
        EXPECT_TRUE(view->sidebar()->isVisible());
        EXPECT_EQ(view->sidebar()->graphicsEffect(), nullptr);
        EXPECT_EQ(view->sidebar()->maximumWidth(), full) << "back at its own width";
    }
}

TEST_F(MainWindowViewTest, TheSidebarButtonHidesTheSidebarAndTheReadoutNamesTheStatus) {
    auto view = show(MainWindowPresenter::window);
    view->toggleSidebar();
    // The flag changes at once with the toggle, while the sidebar counts as hidden only after the
    // animation has ended.
    EXPECT_TRUE(selection.isSidebarCollapsed.get());
    view->finishAnimations();
    EXPECT_FALSE(view->sidebar()->isVisible());
    view->toggleSidebar();
    view->finishAnimations();
    EXPECT_TRUE(view->sidebar()->isVisible());
    // The name is built from "Status: " and the title. When there is a detail text, as in the
    // second status, it follows after a space; the symbol's name is not read out.
    view->setStatus({"waveform", "Hold Right Alt to dictate", std::nullopt});
    EXPECT_EQ(view->statusReadout()->accessibleName(), "Status: Hold Right Alt to dictate");
    view->setStatus({"waveform.slash", "Paused", std::string("The trigger is ignored.")});
    EXPECT_EQ(view->statusReadout()->accessibleName(), "Status: Paused The trigger is ignored.");
    // Read once, as a status line: its symbol and title are not read again.
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(view->statusReadout());
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->role(), QAccessible::StatusBar);
    EXPECT_EQ(readout->childCount(), 0);
    // Asks the interface itself, as assistive technology does, and not just the widget's property.
    EXPECT_EQ(readout->text(QAccessible::Name), "Status: Paused The trigger is ignored.");
}

// A new status cross-fades with the old one over 0.2 s; under Reduce Motion
// it takes the old one's place at once.
TEST_F(MainWindowViewTest, ANewStatusCrossFadesWithTheOldOne) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        auto view = show(MainWindowPresenter::window);
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        view->setEnvironment(environment);
        view->setStatus({"waveform", "Hold Right Alt to dictate", std::nullopt});
        // Ends any fade into this first status, so that the next change is the only one running.
        view->finishAnimations();
        view->setStatus({"waveform.badge.mic", "Listening", std::nullopt});
        EXPECT_EQ(view->isStatusChanging(), !reduceMotion);
        if (!reduceMotion) {
            ASSERT_NE(view->outgoingStatus(), nullptr);
            EXPECT_TRUE(view->outgoingStatus()->isVisible()) << "the old status fades out where it stood";
            // Both readouts share one position, so the text changes in place and does not jump.
            EXPECT_EQ(view->outgoingStatus()->pos(), view->statusReadout()->pos());
        }
        EXPECT_EQ(view->statusReadout()->accessibleName(), "Status: Listening") << "the new status is read at once";
        view->finishAnimations();
        EXPECT_FALSE(view->isStatusChanging());
        // Either no outgoing readout or a hidden one will do, which leaves the view free to keep
        // the widget.
        EXPECT_TRUE(!view->outgoingStatus() || !view->outgoingStatus()->isVisible());
        EXPECT_EQ(view->statusReadout()->graphicsEffect(), nullptr);
        // A new environment restyles the status without a fade.
        view->setEnvironment(environment);
        EXPECT_FALSE(view->isStatusChanging());
    }
}

TEST_F(MainWindowViewTest, ALongTitleWrapsOntoTwoLinesAtMost) {
    SidebarRowLabel row("A very long page title that keeps going on and on and on", SidebarEntry::Icon::symbol("mic"),
                        28);
    // The height of a one line title at the same width, as the measure for the wrapped one.
    const int one = SidebarRowLabel("Home", SidebarEntry::Icon::symbol("mic"), 28).heightForWidth(190);
    const int wrapped = row.heightForWidth(190);
    EXPECT_GT(wrapped, one);
    row.resize(190, wrapped);
    row.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(row.titleLineCount(), 2);
}

namespace {
// Gives the row the height it asks for at this width and paints it on white. Drawing with
// DrawChildren alone leaves out the widget's background, so pixels the row does not paint stay
// white and can be compared with an image from filled().
QImage rendered(SidebarRowLabel& row, int width) {
    row.setEnvironment({});
    row.resize(width, row.heightForWidth(width));
    QImage shown(row.size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    row.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    return shown;
}
// Grey below 160 of 255 counts as ink, so dark strokes are seen while faint smoothed edges are
// not.
bool inked(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 160; }
// `path` filled in `fill` over white, smoothed, on an image of `size`.
QImage filled(QSize size, const QPainterPath& path, const QColor& fill) {
    // Same format and white ground as rendered(), so that the two can be compared pixel by pixel.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    return image;
}
// How many pixels of the top left `side` x `side` corner differ in grey.
int cornerDifferences(const QImage& a, const QImage& b, int side) {
    // Both images must be at least `side` pixels wide and high. Grey differences of up to 8 are
    // let pass as rounding in the smoothing.
    int n = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 8;
    return n;
}
} // namespace

// A title of three lines shows two: two whole bands of text, the second cut
// at its end, and no sliver of a third line at the row's edge.
TEST(SidebarRowLabelRender, ATitleOfThreeLinesShowsTwoWholeLines) {
    testing::ensureApplication();
    SidebarRowLabel row("Dictations of the whole week and the month before, kept for later",
                        SidebarEntry::Icon::symbol("mic"), 28);
    const QImage shown = rendered(row, 190);
    EXPECT_EQ(row.titleLineCount(), 2);
    // The title begins after the icon frame and its spacing. Starting the scan here keeps the
    // symbol's ink from bridging the gap between the two lines.
    const int left = int(row.labelRect().left() + SidebarRowLabel::iconFrameWidth + SidebarRowLabel::iconSpacing);
    std::vector<bool> rowsInked;
    for (int y = 0; y < shown.height(); ++y) {
        bool any = false;
        for (int x = left; x < shown.width(); ++x) any = any || inked(shown, x, y);
        rowsInked.push_back(any);
    }
    int bands = 0;
    // Counts the pixel rows where ink begins: blank, ink, ink, blank, ink gives 2. The y == 0 case
    // counts text that starts right at the top edge and keeps y - 1 from going below zero.
    for (std::size_t y = 0; y < rowsInked.size(); ++y) bands += rowsInked[y] && (y == 0 || !rowsInked[y - 1]);
    EXPECT_EQ(bands, 2);
    EXPECT_FALSE(rowsInked.front()) << "text cut at the top";
    EXPECT_FALSE(rowsInked.back()) << "text cut at the bottom";
}

// The symbols are drawn at 15 points, centred in the 24 x 17 frame.
TEST(SidebarRowLabelRender, TheSymbolIsDrawnAtFifteenPoints) {
    testing::ensureApplication();
    SidebarRowLabel row("Home", SidebarEntry::Icon::symbol("mic"), 28);
    const QImage shown = rendered(row, 190);
    const QRectF label = row.labelRect();
    const QRectF frame(label.left(), label.center().y() - SidebarRowLabel::iconFrameHeight / 2,
                       SidebarRowLabel::iconFrameWidth, SidebarRowLabel::iconFrameHeight);
    const QSizeF size = SymbolImage::sizeFor(15);
    QImage expected(row.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before the image is read.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter,
                           QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2,
                                  size.width(), size.height()),
                           "mic", Painting::resolve(ColorToken::brandGraphic, {}));
    }
    // Counts the expected symbol's own pixels. If nothing were drawn, a row without an icon would
    // match it, so some ink is required as well as no differences. The scan stops at the frame's
    // right edge to leave out the title.
    int ink = 0;
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < int(frame.right()); ++x) {
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            ink += b != Qt::white;
            differing +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 6;
        }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(differing, 0);
}

// The highlight's corners are continuous, not circular arcs.
TEST(SidebarRowLabelRender, TheHighlightHasContinuousCorners) {
    testing::ensureApplication();
    SidebarRowLabel row("Home", SidebarEntry::Icon::symbol("mic"), 28);
    // Only a selected row is compared here, since the selection fill is what draws the shape under
    // test.
    row.setSelected(true);
    const QImage shown = rendered(row, 190);
    const QColor fill = Painting::resolve(ColorToken::selectionFill, {});
    auto corner = [&](const QPainterPath& path) { return filled(row.size(), path, fill); };
    QPainterPath circular;
    circular.addRoundedRect(row.highlightRect(), 8, 8);
    const QImage continuous = corner(RoundedShapes::continuous(row.highlightRect(), 8));
    const QImage arcs = corner(circular);
    auto differences = [](const QImage& a, const QImage& b) { return cornerDifferences(a, b, 10); };
    // Were both shapes alike at this radius, a match with the continuous one would say nothing
    // about which the row draws.
    ASSERT_GT(differences(continuous, arcs), 0) << "the two corners must be told apart";
    EXPECT_EQ(differences(shown, continuous), 0);
}

// The settings box's corners are continuous curves of radius 12, drawn in
// the window background.
TEST(SettingsBoxFrameRender, TheBoxHasContinuousCornersOfTwelve) {
    testing::ensureApplication();
    SettingsBoxFrame box(new QWidget, {});
    ViewEnvironment dark;
    // The images stand on white, where a light background could fall within the grey tolerance of
    // 8 and hide the corner's shape.
    dark.colorScheme = ColorScheme::dark;
    box.setEnvironment(dark);
    box.resize(200, 150);
    QImage shown(box.size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    // Only the box's own background is drawn here, without its content, so nothing else can cover
    // the corner.
    box.render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QColor fill = Painting::resolve(ColorToken::windowBackground, dark);
    auto corner = [&](const QPainterPath& path) { return filled(box.size(), path, fill); };
    QPainterPath circular;
    circular.addRoundedRect(QRectF(box.rect()), 12, 12);
    const QImage continuous = corner(RoundedShapes::continuous(QRectF(box.rect()), 12));
    // A square of 14 pixels takes in the radius of 12 and a little of the straight edges.
    auto differences = [](const QImage& a, const QImage& b) { return cornerDifferences(a, b, 14); };
    const QImage arcs = corner(circular);
    ASSERT_GT(differences(continuous, arcs), 0) << "the two corners must be told apart";
    // The clip's edge is not smoothed, so the drawing is only nearer the one than the other.
    EXPECT_LT(differences(shown, continuous), differences(shown, arcs));
}

// The Rules row shows the normal rules' own kind mark at size 17, centred
// in the icon frame and tinted like the symbols of the other rows.
TEST(SidebarRowLabelRender, TheRulesRowDrawsTheNormalRulesKindMark) {
    testing::ensureApplication();
    SidebarRowLabel row("Rules", SidebarEntry::Icon::kindMark(KindMarkKind::normalRules()), 28);
    row.setEnvironment({});
    row.resize(190, row.heightForWidth(190));
    QImage shown(row.size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    row.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);

    const QRectF label = row.labelRect();
    const QRectF frame(label.left(), label.center().y() - SidebarRowLabel::iconFrameHeight / 2,
                       SidebarRowLabel::iconFrameWidth, SidebarRowLabel::iconFrameHeight);
    QImage expected(row.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        KindMarkPainter::Style style;
        style.ink = Painting::resolve(ColorToken::brandGraphic, {});
        style.background = Painting::resolve(ColorToken::windowBackground, {});
        // Half of 17 is 8.5, so a frame centred on (20, 14) puts the mark from 11.5 to 28.5 across
        // and from 5.5 to 22.5 down.
        const QRectF square(frame.center().x() - 8.5, frame.center().y() - 8.5, 17, 17);
        KindMarkPainter::paint(painter, KindMarkKind::normalRules(), square, style);
    }
    // Within this test the counter hides the helper function of the same name.
    int inked = 0;
    int differing = 0;
    // Rounds the start down and the end up, so pixels the frame covers only in part are compared
    // too: a frame from 5.5 to 22.5 checks rows 5 to 22.
    for (int y = int(frame.top()); y < int(std::ceil(frame.bottom())); ++y)
        for (int x = int(frame.left()); x < int(std::ceil(frame.right())); ++x) {
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            inked += b != Qt::white;
            differing +=
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 6;
        }
    EXPECT_GT(inked, 20) << "the mark has ink";
    EXPECT_EQ(differing, 0) << "the row's icon is the kind mark";
}

} // namespace
} // namespace quillotte
