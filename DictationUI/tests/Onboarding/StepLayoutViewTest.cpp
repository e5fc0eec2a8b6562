/*
 * Lays out a setup step page inside a card and checks where its parts end up and who holds them.
 * The guide is a child of the card and not of the page, so the tests follow it through being
 * hidden, given another expression and removed along with the page. Positions and heights are read
 * only after the card is shown and events are processed, since the layout has not settled before
 * that.
 */
#include "DictationUI/Onboarding/StepLayoutView.h"

#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Onboarding/SetupStepViews.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

StepLayoutState microphoneStep() {
    return {"mic", "Let Quillotte hear you", "Quillotte listens only while you hold right Alt.",
            GuideExpression::listening};
}

// The step's picture is the guide, drawn over the card that holds the page,
// or the step's symbol when the guide is off; the title stays where it is.
TEST(StepLayoutView, TheGuideOrTheSymbolStandsOverTheTitle) {
    testing::ensureApplication();
    QWidget card;
    card.resize(620, 400);
    // The extra widget is made without a parent and handed over; the page becomes its parent, and
    // so its owner.
    auto* extra = new QWidget();
    auto* page = new StepLayoutView(microphoneStep(), extra, &card, &card);
    page->setGeometry(20, 20, 580, 360);
    card.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->title().text().toStdString(), "Let Quillotte hear you");
    EXPECT_EQ(page->extra(), extra);
    EXPECT_EQ(extra->parentWidget(), page);
    ASSERT_NE(page->guide(), nullptr);
    EXPECT_EQ(page->guide()->parentWidget(), &card) << "the guide overflows the page, so the card holds it";
    EXPECT_TRUE(page->guide()->isVisible());
    EXPECT_EQ(page->expression(), GuideExpression::listening);
    // The title's place is noted in the card's coordinates while the guide is shown, to be
    // compared once the symbol has taken over. Swapping the two pictures must not move the title.
    const QPoint title = page->title().mapTo(&card, QPoint());
    const SetupSymbol* symbol = nullptr;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (auto* s = dynamic_cast<const SetupSymbol*>(child)) symbol = s;
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->isHidden());

    ViewEnvironment off;
    off.guideIsShown = false;
    page->setEnvironment(off);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->guide()->isVisible());
    EXPECT_FALSE(symbol->isHidden());
    EXPECT_EQ(page->title().mapTo(&card, QPoint()), title);

    // The expression can be changed while the guide is off, and the page still reports the new
    // one.
    page->setExpression(GuideExpression::pleased);
    EXPECT_EQ(page->expression(), GuideExpression::pleased);
    // The guide goes with the page.
    QPointer<GuideView> guide = page->guide();
    // The guide's parent is the card, so Qt's parent ownership alone would leave it behind when
    // the page goes. The page has to remove it, and the QPointer turns null once that has
    // happened.
    delete page;
    // This delivers any pending deleteLater, so the check holds whether the guide is deleted at
    // once or deferred.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guide.isNull());
}

// A long detail (a step with one fix to spell out) is shown whole: the
// detail is narrower than the page, and still gets every line.
TEST(StepLayoutView, ALongDetailIsShownWhole) {
    testing::ensureApplication();
    const std::string detail = "On Wayland only a desktop's global shortcuts or the input group can see the keyboard. "
                               "Your desktop offers no global shortcuts: add yourself to the input group (sudo "
                               "usermod -aG input $USER), then log out and in again.";
    QWidget card;
    card.resize(620, 480);
    // No extra widget is given here, which the page has to accept.
    auto* page = new StepLayoutView({"keyboard", "The trigger cannot be read", detail, GuideExpression::rest}, nullptr,
                                    &card, &card);
    page->setGeometry(20, 20, 580, 440);
    card.show();
    QCoreApplication::processEvents();
    const TextBlock* shown = nullptr;
    // The title is a text block too, so the detail is picked out by its full text.
    for (QWidget* child : page->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<const TextBlock*>(child); block && block->text().toStdString() == detail)
            shown = block;
    ASSERT_NE(shown, nullptr);
    // The lines are laid out at the width the block really got. More than two lines shows that the
    // text wraps there, and the height check then shows that the block is tall enough for them
    // all.
    const TextBlock::Layout lines = shown->layoutFor(shown->width());
    EXPECT_GT(lines.lines.size(), 2u);
    EXPECT_GE(shown->height(), int(lines.height));
}

} // namespace
} // namespace quillotte
