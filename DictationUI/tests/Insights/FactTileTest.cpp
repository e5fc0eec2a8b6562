// The fact tile of the insights: what it says aloud, and its measures as
// laid out offscreen.
#include "DictationUI/Insights/FactTile.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>
#include <QFontInfo>
#include <QLayout>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillotte {
namespace {

// Checks the fact tile in two stages: first the model's words alone, then the laid-out widget. The
// model cases need no application and compare the value shown with the sentence spoken, including
// the dash that stands for a value not there yet. The view cases go through one fixture that
// starts the application and a helper that gives a tile its width and wanted height, so that
// geometry and fonts can be measured right after it. Long texts then show the order in which a
// value gives way: two lines, a smaller scale, and only then a cut.
TEST(FactTileModel, IsReadAsItsLabelAColonAndTheValueOrNothingYet) {
    // clang-format off
    const struct { FactTileModel tile; const char* shown; const char* spoken; } cases[] = {
        {{"Most used word", "actually", "1,204 times"},     "actually",     "Most used word: actually, 1,204 times"},
        {{"Peak time and place", "Tuesdays at 9", std::nullopt}, "Tuesdays at 9", "Peak time and place: Tuesdays at 9"},
        {{"Most corrected word", std::nullopt, std::nullopt}, "\u2014",      "Most corrected word: nothing yet"},
        {{"Most corrected word", std::nullopt, "not yet counted"}, "\u2014", "Most corrected word: nothing yet, not yet counted"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoken);
        // The dash is for the eye only: a missing value is spoken as "nothing yet", and a detail
        // that is present still follows it after a comma.
        EXPECT_EQ(c.tile.shownValue(), c.shown);
        EXPECT_EQ(c.tile.accessibilityLabel(), c.spoken);
    }
}

class FactTileView : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }

    // Laid out at a width, as tall as it wants, as a page's grid lays it out.
    static void layOut(FactTile& tile, int width) {
        // The attribute has to be set before show(), or a real window would appear. The height is
        // the larger of the minimum hint and the height for this width, so a wrapped value gets
        // its second line. Sending the posted events and activating the layout makes the child
        // geometry final before a test reads it.
        tile.setAttribute(Qt::WA_DontShowOnScreen);
        tile.show();
        tile.resize(width, std::max(tile.minimumSizeHint().height(), tile.heightForWidth(width)));
        QApplication::sendPostedEvents();
        tile.layout()->activate();
    }
};

TEST_F(FactTileView, StacksItsRowsFourApartInACardAtLeast96High) {
    FactTile tile({"Most used word", "actually", "1,204 times"}, {});
    layOut(tile, 240);
    EXPECT_EQ(tile.accessibleName().toStdString(), "Most used word: actually, 1,204 times");
    ASSERT_NE(tile.detailText(), nullptr);
    // QRect::bottom() is top + height - 1, hence the extra 1: a label at 0 and 14 high has its
    // bottom at 13, and a value at 18 gives 18 - 13 - 1 = 4.
    EXPECT_EQ(tile.valueText()->geometry().top() - tile.labelText()->geometry().bottom() - 1, 4);
    EXPECT_EQ(tile.detailText()->geometry().top() - tile.valueText()->geometry().bottom() - 1, 4);
    EXPECT_GE(tile.card()->height(), 96);
    EXPECT_EQ(tile.card()->width(), 240);
    // Value 22 pixels, the card title's serif; detail 11 pixels in the system font.
    const QFontInfo value(Painting::font(tile.valueText()->style()));
    const QFontInfo detail(Painting::font(tile.detailText()->style()));
    EXPECT_EQ(value.pixelSize(), 22);
    EXPECT_EQ(value.family(), Painting::font(EditorialStyles::cardTitle({})).family());
    EXPECT_EQ(detail.pixelSize(), 11);
    EXPECT_EQ(detail.family(), Fonts::systemFamily());
    // Short content keeps to the top of the 96-point card.
    FactTile empty({"Most corrected word", std::nullopt, std::nullopt}, {});
    layOut(empty, 240);
    EXPECT_EQ(empty.valueText()->text().toStdString(), "\u2014");
    EXPECT_EQ(empty.detailText(), nullptr);
    EXPECT_EQ(empty.accessibleName().toStdString(), "Most corrected word: nothing yet");
    EXPECT_EQ(empty.card()->height(), 96);
    EXPECT_EQ(empty.labelText()->geometry().top(), empty.card()->contentLayout()->contentsRect().top());
}

TEST_F(FactTileView, ALongValueShrinksToEightyPercentOnTwoLinesBeforeItIsCut) {
    const std::string peak = "Tuesday mornings around nine in Mail";
    FactTile fits({"Peak time and place", peak, std::nullopt}, {});
    layOut(fits, 240);
    const double width = fits.valueText()->width();
    const auto atFull = TextBlock(QString::fromStdString(peak),
                                  [] {
                                      // The same style with shrinking switched off is the control:
                                      // it proves that the text really overflows two lines at full
                                      // size, so that the scale measured below is needed to fit
                                      // it.
                                      TextStyle style = FactTileModel::valueStyle({});
                                      style.minimumScale = 1;
                                      return style;
                                  }())
                            .layoutFor(width);
    ASSERT_TRUE(atFull.truncated) << "the case needs a value too long for two lines at full size";
    const auto shrunk = fits.valueText()->layoutFor(width);
    EXPECT_FALSE(shrunk.truncated);
    EXPECT_LT(shrunk.scale, 1);
    EXPECT_GE(shrunk.scale, 0.8);
    EXPECT_EQ(shrunk.lines.size(), 2u);
    EXPECT_GE(fits.valueText()->height(), int(shrunk.height));

    const std::string longer = peak + ", then again on Thursday evenings in the terminal";
    FactTile cut({"Peak time and place", longer, std::nullopt}, {});
    layOut(cut, 240);
    const auto last = cut.valueText()->layoutFor(cut.valueText()->width());
    EXPECT_TRUE(last.truncated);
    // Shrinking stops at its floor of 0.8, which makes the 22-pixel value 17.6 pixels, and only
    // there is the text truncated.
    EXPECT_DOUBLE_EQ(last.scale, 0.8);
    EXPECT_EQ(last.lines.size(), 2u);

    // The detail keeps to two lines and does not shrink.
    FactTile detail({"Most used word", "so", QString("corrected and corrected again ").repeated(6).toStdString()}, {});
    layOut(detail, 240);
    const auto lines = detail.detailText()->layoutFor(detail.detailText()->width());
    EXPECT_EQ(lines.lines.size(), 2u);
    EXPECT_TRUE(lines.truncated);
    EXPECT_EQ(lines.scale, 1);
}

} // namespace
} // namespace quillotte
