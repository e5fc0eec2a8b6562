#include "DictationUI/History/HistoryWindowView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

HistoryWindowView::Pages plainPages() {
    return {[] { return new QWidget; }, [] { return new QWidget; }};
}

// A change of section fades the old page out over the new one, which fades
// in rising from 6 points below its place; under Reduce Motion it only fades.
TEST(HistoryWindowView, AChangeOfSectionFadesThePagesAndTheNewOneRises) {
    testing::ensureApplication();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        HistoryWindowView view(plainPages());
        ViewEnvironment environment;
        environment.reduceMotion = reduced;
        view.setEnvironment(environment);
        view.resize(600, 400);
        view.show();
        QApplication::processEvents();

        view.setSection(HistoryWindowSection::insights);
        ASSERT_TRUE(view.isChangingForTesting());
        EXPECT_EQ(view.incomingPoseForTesting(), (DrawnPose{1, reduced ? 0.0 : 6.0, 0}));
        EXPECT_EQ(view.outgoingOpacityForTesting(), 1);
        view.seekChangeForTesting(0.1);
        const DrawnPose between = view.incomingPoseForTesting();
        EXPECT_GT(between.opacity, 0);
        EXPECT_LT(between.opacity, 1);
        EXPECT_NEAR(view.outgoingOpacityForTesting(), 1 - between.opacity, 1e-9);
        if (reduced)
            EXPECT_EQ(between.drop, 0);
        else
            EXPECT_NEAR(between.drop, 6 * (1 - between.opacity), 1e-9);

        view.finishChangeForTesting();
        EXPECT_FALSE(view.isChangingForTesting());
        EXPECT_EQ(view.incomingPoseForTesting(), DrawnPose{});
        EXPECT_EQ(view.page(HistoryWindowSection::insights)->graphicsEffect(), nullptr)
            << "at rest the page is drawn straight";
        EXPECT_EQ(view.findChild<QWidget*>("outgoingPage"), nullptr);
    }
}

} // namespace
} // namespace quillotte
