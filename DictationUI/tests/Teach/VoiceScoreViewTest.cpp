#include "DictationUI/Teach/VoiceScoreView.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/Share/VoiceCodeSquare.h"
#include "DictationUI/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceScoreScreen.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(VoiceScoreScreen, TheCardClampsTheFactsDoNot) {
    const VoiceScore wild{45, -2, 250000, 7, "ignored"};
    EXPECT_EQ(VoiceScoreScreen::cardScore(wild, " Ada Lovelace"), (VoiceScore{39, 0, 100000, 7, "Ada"}));
    EXPECT_EQ(VoiceScoreScreen::factsLine(wild), "-2 of 60 levels \u00B7 250000 words added \u00B7 7 pairs fixed");
    const std::string code = VoiceScoreScreen::code({31, 12, 48, 6, ""}, "");
    EXPECT_EQ(VoiceCode::decode(code), (VoiceScore{31, 12, 48, 6, ""}));
    EXPECT_NE(code.find(".-"), std::string::npos) << "an empty name leaves nothing before the check part";
    EXPECT_EQ(VoiceScoreScreen::cleanedName("Ada"), std::nullopt);
    EXPECT_EQ(VoiceScoreScreen::cleanedName("Ada2 x"), std::optional<std::string>("Ada"));
    EXPECT_EQ(VoiceScoreScreen::copyTitle(true), "Copied");
}

// The code is set at 12 points (12 pixels) in the monospaced design, so that
// a friend reading it out can tell its characters apart.
TEST(VoiceScoreView, TheCodeIsTwelvePointsMonospaced) {
    testing::ensureApplication();
    const VoiceScoreView view({31, 12, 48, 6, ""}, "", false, {});
    const auto* code = view.findChild<TextBlock*>(QStringLiteral("voice.score.code"));
    ASSERT_NE(code, nullptr);
    const QFont font = Painting::font(code->style());
    EXPECT_EQ(QFontInfo(font).pixelSize(), 12);
    // The offscreen platform may have no monospaced face to give.
    EXPECT_EQ(font.styleHint(), QFont::Monospace);
}

// The code can be selected and copied by hand, not only by the copy button.
TEST(VoiceScoreView, TheCodeCanBeSelectedAndCopied) {
    testing::ensureApplication();
    VoiceScoreView view({31, 12, 48, 6, ""}, "Ada", false, {});
    view.resize(600, 1200);
    view.show();
    QApplication::processEvents();
    auto* code = view.findChild<TextBlock*>(QStringLiteral("voice.score.code"));
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(code->isSelectable());
    QTest::mouseDClick(code, Qt::LeftButton, Qt::NoModifier, QPoint(2, 4));
    EXPECT_EQ(code->selectedText().toStdString(), view.code());
    QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), view.code());
}

TEST(VoiceScoreView, TypingCleansTheNameAndChangesTheCodeAtOnce) {
    testing::ensureApplication();
    int copies = 0;
    std::string told;
    VoiceScoreView view({31, 12, 48, 6, ""}, "", false,
                        {[&] { ++copies; }, nullptr, [&](const std::string& name) { told = name; }});
    EXPECT_EQ(view.compareButton(), nullptr);
    const std::string before = view.code();
    QTest::keyClicks(view.nameField(), "Zo");
    QKeyEvent umlaut(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ë"));
    QApplication::sendEvent(view.nameField(), &umlaut);
    QTest::keyClicks(view.nameField(), " 2");
    EXPECT_EQ(view.nameField()->text(), QString::fromUtf8("Zoë"));
    EXPECT_EQ(told, "Zoë");
    EXPECT_NE(view.code(), before);
    EXPECT_EQ(VoiceCode::decode(view.code())->firstName, "Zoë");
    EXPECT_EQ(view.cardScore().firstName, "Zoë");
    view.copyButton()->click();
    EXPECT_EQ(copies, 1);
    view.setDidCopy(true);
    EXPECT_EQ(static_cast<EditorialButton*>(view.copyButton())->title(), "Copied");

    VoiceScoreView shot({31, 12, 48, 6, ""}, "Ada", true, {[] {}, [] {}, nullptr});
    shot.resize(440, shot.layout()->totalHeightForWidth(440));
    ASSERT_NE(shot.compareButton(), nullptr);
    testing::saveScreenshot(shot, "teach-score-screen.png");
}

} // namespace
} // namespace quillotte
