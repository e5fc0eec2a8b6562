#include "DictationUI/History/HistoryDetailView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quillotte
