// A corrected word too long for the card is cut in the middle, its start
// and end kept, while its count stays whole.
#include "DictationUI/Insights/InsightsCards.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillotte {
namespace {

TEST(CorrectedWordChip, ALongWordIsCutInTheMiddleAndItsCountStaysWhole) {
    testing::ensureApplication();
    const std::string longWord = "antidisestablishmentarianism-supercalifragilisticexpialidocious";
    std::unique_ptr<QWidget> box(InsightsCards::correctedWords({{"teh", 3}, {longWord, 12}}, "right alt", {}));
    box->resize(240, 400);
    box->show();
    QApplication::processEvents();
    std::vector<CorrectedWordChip*> chips;
    for (auto* widget : box->findChildren<QWidget*>())
        if (auto* chip = dynamic_cast<CorrectedWordChip*>(widget)) chips.push_back(chip);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0]->shownWord(), "teh") << "a word that fits is shown whole";
    CorrectedWordChip* cut = chips[1];
    EXPECT_EQ(cut->width(), 240) << "a word longer than the card takes a row of the card's width";
    const QString shown = cut->shownWord();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("antidis")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("docious")) << shown.toStdString();
    EXPECT_EQ(cut->toolTip().toStdString(), longWord);
    TextBlock* count = nullptr;
    // TextBlock has no meta-object of its own: find it by its C++ type.
    for (QWidget* widget : cut->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->text() == "12") count = block;
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->layoutFor(count->width()).truncated);
    EXPECT_LE(count->geometry().right(), cut->width() - 10) << "inside the chip's padding";
}

} // namespace
} // namespace quillotte
