#include "DictationUI/History/HistoryDetailView.h"
#include "DictationUI/Kit/ActivityIndicator.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace quillotte {
namespace {

HistoryDetailState runningLab() {
    HistoryDetailState state;
    state.identifier = "a";
    state.metaLine = "Mail · Raw";
    state.dateLine = "Today at 09:12";
    state.shownText = "Send the notes to Jon.";
    state.hasRawTranscript = true;
    state.isRunningLab = true;
    state.engineNames = {"Rules", "Small model"};
    return state;
}

// The detail is drawn anew from each state, and a re-clean's results come in
// while the user goes on working: one that comes while a button is down
// waits, or the click would be lost.
TEST(HistoryDetailView, AStateThatArrivesWhileAButtonIsDownKeepsItsClick) {
    testing::ensureApplication();
    int copies = 0;
    HistoryDetailView::Actions actions;
    actions.copyAgain = [&] { ++copies; };
    HistoryDetailView view(actions);
    view.setState(runningLab());
    view.resize(900, 900);
    view.show();
    QApplication::processEvents();

    HistoryDetailState later = runningLab();
    later.labResults = {{"rules", "Rules", "0.1 s", "Send the notes to Jon.", false}};
    auto* copy = view.findChild<QAbstractButton*>("copyAgain");
    ASSERT_TRUE(copy);
    copy->animateClick();
    view.setState(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return copies == 1; }, 2000)) << "the click was lost";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget*>("lab.rules") != nullptr; }, 2000))
        << "the detail did not follow the state once the button was up";
}

// While a re-clean runs with no results yet, the heading shows a busy
// indicator beside "Running…"; once the run ends both go.
TEST(HistoryDetailView, ARunningLabShowsABusyIndicatorUntilItEnds) {
    testing::ensureApplication();
    HistoryDetailView view({});
    view.setState(runningLab());
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget*>("labRunning") != nullptr; }, 2000));
    auto* busy = dynamic_cast<ActivityIndicator*>(view.findChild<QWidget*>("labProgress"));
    ASSERT_TRUE(busy) << "the indicator should show no amount, only that work goes on";
    EXPECT_EQ(busy->size(), QSize(16, 16)) << "the small control size";
    EXPECT_TRUE(busy->isSpinning());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(busy);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::ProgressBar);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Running");
    // The heading's three parts share one vertical centre.
    QApplication::processEvents();
    auto* heading = view.findChild<QWidget*>("labHeading");
    auto* running = view.findChild<QWidget*>("labRunning");
    ASSERT_TRUE(heading && running);
    const auto middle = [&](QWidget* w) { return w->mapTo(&view, QPointF(0, w->height() / 2.0)).y(); };
    EXPECT_GT(heading->height(), running->height() + 4) << "the two texts are of different heights";
    EXPECT_NEAR(middle(running), middle(heading), 1);
    EXPECT_NEAR(middle(busy), middle(heading), 1);

    HistoryDetailState done = runningLab();
    done.isRunningLab = false;
    done.labResults = {{"rules", "Rules", "12 ms", "Send the notes to Jon.", false}};
    view.setState(done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget*>("lab.rules") != nullptr; }, 2000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<QWidget*>("labProgress"), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>("labRunning"), nullptr);
    auto* use = view.findChild<QPushButton*>("useLabResult.rules");
    ASSERT_TRUE(use);
    EXPECT_TRUE(ControlSize::isSmall(*use));
    // A result's card is one group, named by its engine and detail line, holding its button.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(view.findChild<QWidget*>("lab.rules"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role(), QAccessible::Grouping);
    EXPECT_EQ(card->text(QAccessible::Name), "Rules, 12 ms");
    bool holdsButton = false;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* element) {
        for (int i = 0; i < element->childCount(); ++i)
            if (QAccessibleInterface* child = element->child(i)) {
                holdsButton |= child->object() == use;
                walk(child);
            }
    };
    walk(card);
    EXPECT_TRUE(holdsButton);
}

// Which columns of a widget's picture, at mid-height, differ from the
// colour of the card around it.
std::vector<bool> inkedAtMidHeight(QWidget& widget, QColor ground) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(ground);
    widget.render(&image);
    std::vector<bool> columns(std::size_t(image.width()), false);
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        columns[std::size_t(x)] = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                                      std::abs(c.blue() - ground.blue()) >
                                  40;
    }
    return columns;
}

// At the detail's width in the window's default size: "Copy again" is a
// framed small button, "Re-clean with" beside it a borderless small menu
// button, and an engine's name in "About this dictation" stands on
// one line where the row has room.
TEST(HistoryDetailView, CopyAgainIsFramedReCleanIsBorderlessAndAValueTakesOneLine) {
    testing::ensureApplication();
    HistoryDetailView view({});
    HistoryDetailState state = runningLab();
    state.isRunningLab = false;
    state.aboutRows = {{"Heard by", "Pocketsphinx, with your dictionary"},
                       {"Cleaned up by", "Built-in rules"},
                       {"App", "Quillotte-test-field-window"}};
    view.setState(state);
    view.resize(560, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QToolButton*>("recleanMenu") != nullptr; }, 2000));
    QApplication::processEvents();
    auto* menu = view.findChild<QToolButton*>("recleanMenu");
    auto* copy = view.findChild<QAbstractButton*>("copyAgain");
    ASSERT_TRUE(copy);
    for (QWidget* button : {static_cast<QWidget*>(menu), static_cast<QWidget*>(copy)})
        EXPECT_TRUE(ControlSize::isSmall(*button)) << button->objectName().toStdString();
    const QColor ground = view.palette().color(QPalette::Window);
    const std::vector<bool> framed = inkedAtMidHeight(*copy, ground);
    // The frame's two sides, then room before the label.
    EXPECT_TRUE(framed[0] || framed[1]) << "no frame on the leading side";
    EXPECT_TRUE(framed[framed.size() - 1] || framed[framed.size() - 2]) << "no frame on the trailing side";
    const std::vector<bool> borderless = inkedAtMidHeight(*menu, ground);
    EXPECT_FALSE(borderless[0] || borderless[1]) << "the menu button is framed at rest";

    const auto* rows = view.findChild<QWidget*>("aboutRows");
    ASSERT_TRUE(rows);
    int checked = 0;
    for (const QLabel* value : rows->findChildren<QLabel*>()) {
        if (value->text().isEmpty()) continue;
        SCOPED_TRACE(value->text().toStdString());
        const QFontMetrics metrics(value->font());
        EXPECT_LT(value->height(), 2 * metrics.lineSpacing()) << "the value wraps beside a half-empty row";
        EXPECT_GE(value->width(), metrics.horizontalAdvance(value->text()));
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// "Timing and builds" reads as one more row of the group, in the regular
// weight; the disclosures that stand on their own are semibold.
TEST(HistoryDetailView, TheTimingDisclosureIsSetInTheRegularWeight) {
    testing::ensureApplication();
    HistoryDetailView view({});
    HistoryDetailState state = runningLab();
    state.isRunningLab = false;
    view.setState(state);
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QToolButton*>("timingDisclosure") != nullptr; }, 2000));
    auto* timing = view.findChild<QToolButton*>("timingDisclosure");
    auto* raw = view.findChild<QToolButton*>("rawDisclosure");
    ASSERT_TRUE(raw);
    EXPECT_EQ(timing->font().weight(), QFont::Normal);
    EXPECT_EQ(raw->font().weight(), QFont::DemiBold);
    EXPECT_EQ(timing->font().pixelSize(), raw->font().pixelSize());
}

// The fix editor sets its text at the reading size, never below 11 points,
// with half that between lines (a paragraph typed later too), on the cards'
// faint ground 8 points around it, at least 160 points tall.
TEST(HistoryDetailView, TheFixEditorFollowsTheReadingScale) {
    testing::ensureApplication();
    struct Row {
        double readingScale;
        int pixels;
        double spacing;
    };
    for (const Row& row : {Row{0.4, 11, 5.5}, Row{1.0, 14, 7}, Row{1.5, 21, 10.5}}) {
        SCOPED_TRACE(row.readingScale);
        HistoryDetailView view({});
        ViewEnvironment environment;
        environment.readingScale = row.readingScale;
        view.setEnvironment(environment);
        HistoryDetailState state = runningLab();
        state.isRunningLab = false;
        state.isEditingFix = true;
        state.fixDraft = "send the notes to jon";
        view.setState(state);
        view.resize(900, 900);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.fixEditor() != nullptr; }, 2000));
        QTextEdit* editor = view.fixEditor();
        EXPECT_EQ(editor->toPlainText(), "send the notes to jon");
        EXPECT_EQ(QFontInfo(editor->font()).pixelSize(), row.pixels);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "and to the team");
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
            EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), row.spacing);
        }
        auto* ground = view.findChild<QWidget*>("fixEditorGround");
        ASSERT_TRUE(ground);
        EXPECT_EQ(editor->geometry().topLeft(), QPoint(8, 8));
        EXPECT_GE(ground->height(), 160);
    }
}

// The delete button stands below the cards with 8 points above it, pulled 8
// points past their leading edge so its own padding lines up with them, and
// none of it is cut off by the page's column.
TEST(HistoryDetailView, TheDeleteButtonIsPulledPastTheCardsLeadingEdge) {
    testing::ensureApplication();
    HistoryDetailView view({});
    HistoryDetailState state = runningLab();
    state.isRunningLab = false;
    view.setState(state);
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget*>("deleteDictation") != nullptr; }, 2000));
    QApplication::processEvents();
    auto* remove = view.findChild<QWidget*>("deleteDictation");
    auto* card = view.findChild<QWidget*>("factsCard");
    ASSERT_TRUE(card);
    const int removeX = remove->mapTo(&view, QPoint(0, 0)).x();
    const int cardX = card->mapTo(&view, QPoint(0, 0)).x();
    EXPECT_EQ(removeX, cardX - 8);
    EXPECT_EQ(remove->geometry().y(), 8);
    EXPECT_EQ(remove->visibleRegion().boundingRect(), remove->rect()) << "the pulled button is cut off";
    EXPECT_EQ(card->width(), view.findChild<QWidget*>("dictationCard")->width()) << "the cards keep their width";
}

// A disclosure reads as a button that is collapsed or expanded, is never
// drawn held down, and opens and closes what follows it on a click, from
// the screen reader's press as from the pointer.
TEST(HistoryDetailView, ADisclosureReadsAsExpandedOrCollapsedAndOpensItsContent) {
    testing::ensureApplication();
    HistoryDetailView view({});
    HistoryDetailState state = runningLab();
    state.isRunningLab = false;
    state.rawTranscript = "send the notes to jon";
    view.setState(state);
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QToolButton*>("rawDisclosure") != nullptr; }, 2000));
    auto* raw = view.findChild<QToolButton*>("rawDisclosure");
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(raw);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->role(), QAccessible::Button);
    EXPECT_TRUE(reading->state().expandable);
    EXPECT_TRUE(reading->state().collapsed);
    EXPECT_FALSE(raw->isChecked()) << "not drawn as held down";

    raw->click();
    EXPECT_TRUE(view.showsRawTranscript());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(raw)->state().expanded);
    EXPECT_EQ(raw->arrowType(), Qt::DownArrow);
    EXPECT_FALSE(raw->isChecked());

    QAccessibleInterface* again = QAccessible::queryAccessibleInterface(raw);
    ASSERT_TRUE(again->actionInterface());
    again->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(view.showsRawTranscript());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(raw)->state().collapsed);
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

// The header is read as one heading by its label, not line by line; a
// timing row as its label and value; the raw transcript's disclosure says
// what it holds.
TEST(HistoryDetailView, AScreenReaderReadsTheHeaderAndATimingRowAsOneElementEach) {
    testing::ensureApplication();
    HistoryDetailView view({});
    HistoryDetailState state = runningLab();
    state.isRunningLab = false;
    state.headerAccessibleLabel = "Mail. Today at 09:12. Clean-up did not run, this is the raw transcript";
    state.timingRows = {{"Writing it down", "412 ms"}, {"Speech model build", ""}};
    view.setState(state);
    view.setShowsTimings(true);
    view.resize(900, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QWidget*>("detailHeader") != nullptr; }, 2000));
    QApplication::processEvents();

    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(view.findChild<QWidget*>("detailHeader"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->role(), QAccessible::Heading);
    EXPECT_EQ(header->text(QAccessible::Name), QString::fromStdString(state.headerAccessibleLabel));
    EXPECT_EQ(header->childCount(), 0) << "the meta and date lines are not read on their own";

    std::vector<QString> timings;
    for (QWidget* row : view.findChildren<QWidget*>("timingRow")) {
        if (!row->isVisibleTo(&view)) continue; // the page it replaced, not yet gone
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->childCount(), 0);
        timings.push_back(reading->text(QAccessible::Name));
    }
    EXPECT_EQ(timings, (std::vector<QString>{"Writing it down: 412 ms", "Speech model build: Not recorded"}));

    auto* raw = view.findChild<QToolButton*>("rawDisclosure");
    ASSERT_TRUE(raw);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(raw)->text(QAccessible::Description),
              "What the speech model heard, before clean-up");
}

} // namespace
} // namespace quillotte
