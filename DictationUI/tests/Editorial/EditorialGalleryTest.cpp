/*
 * Draws a whole page of the editorial views in the light and the dark scheme, with sample history
 * behind it, and checks that the goal ring ends on today's share and has its place in the page.
 */
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/tests/support/EditorialGallery.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "DictationUI/tests/support/SampleHistory.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace quillotte {
namespace {

TEST(EditorialGallery, APageOfEveryViewLaysOutAndDrawsInBothAppearances) {
    testing::ensureApplication();
    const auto history = testing::SampleHistory::make();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewEnvironment env;
        env.colorScheme = scheme;
        env.locale = "en_US";
        testing::EditorialGallery gallery(history, env);
        gallery.resize(1240, 760);
        gallery.show();
        // The ring's fraction is compared below, so its animation must have reached the end first.
        gallery.finishAnimations();
        QImage image(gallery.size(), QImage::Format_ARGB32_Premultiplied);
        gallery.render(&image);
        // The cast isn't checked at run time: ring() has to return a GoalRing.
        const auto* ring = static_cast<GoalRing*>(gallery.ring());
        EXPECT_DOUBLE_EQ(ring->ring()->shownFraction(), history.facts.streak.todayFraction());
        EXPECT_GT(ring->mapTo(&gallery, QPoint(0, 0)).y(), 0);
        gallery.hide();
    }
    std::unique_ptr<QWidget> sheet(testing::makeGuideSheet({}));
    EXPECT_GT(sheet->sizeHint().width(), 5 * 120);
}

} // namespace
} // namespace quillotte
