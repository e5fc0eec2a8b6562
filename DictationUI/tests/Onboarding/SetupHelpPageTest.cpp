/*
 * Puts one help page through two states and checks the window's fixed size, its texts, its
 * accessible name and its ground colour. The text blocks found after the first state are read
 * again after the second, so the page has to keep its blocks and change their words.
 */
#include "DictationUI/Onboarding/SetupHelpPage.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QImage>

#include <vector>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(SetupHelpPage, ShowsTheTextsItIsGivenOnTheWindowGround) {
    testing::ensureApplication();
    SetupHelpPage page;
    page.showState({"Accessibility", "Open your desktop's accessibility settings and turn on the screen reader bus."});
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.size(), QSize(SetupHelpPage::pageWidth, SetupHelpPage::pageHeight));
    EXPECT_EQ(page.accessibleName().toStdString(), "Accessibility");
    // TextBlock has no meta-object of its own, so findChildren would take any widget.
    std::vector<const TextBlock*> blocks;
    for (const QWidget* child : page.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child)) blocks.push_back(block);
    // The checks below index into this list, so a wrong count has to end the test here.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->text().toStdString(), "Accessibility");
    EXPECT_EQ(blocks[1]->text().toStdString(), page.state().text);
    // Shown again with other texts, the page says the new ones.
    page.showState({"Input Monitoring", "Add yourself to the input group."});
    EXPECT_EQ(blocks[0]->text().toStdString(), "Input Monitoring");
    EXPECT_EQ(page.accessibleName().toStdString(), "Input Monitoring");
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    page.render(&image);
    // Three pixels in from the bottom right corner lies clear of the texts, so the ground alone is
    // sampled.
    EXPECT_EQ(image.pixelColor(page.width() - 3, page.height() - 3),
              Painting::resolve(ColorToken::windowBackground, ViewEnvironment{}));
    page.close();
}

} // namespace
} // namespace quillotte
