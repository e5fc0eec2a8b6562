#include "DictationUI/Teach/VoiceScoreView.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Share/VoiceCodeSquare.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/Teach/VoiceCompareView.h"
#include "DictationUI/Teach/VoicePreflightView.h"
#include "DictationUI/Teach/VoiceScoreScreen.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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

TextBlock* findText(QWidget& root, const std::string& content) {
    // TextBlock has no meta-object of its own, so findChildren cannot tell it apart.
    for (QWidget* child : root.findChildren<QWidget*>()) {
        auto* block = dynamic_cast<TextBlock*>(child);
        if (block && block->text().toStdString() == content) return block;
    }
    return nullptr;
}

// The app's text size and contrast reach every text of the voice screens
// and the level cards: the title grows with the text size, and quiet ink
// (the eyebrow, the privacy line) turns full under increased contrast.
TEST(VoiceScreens, TheirTextsFollowTheEnvironment) {
    testing::ensureApplication();
    using K = TeachStrings::Key;
    const VoiceScore score{12, 5, 3, 1, "Ada"};
    struct Screen {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        K eyebrow;
        std::string title;
        std::optional<K> privacy;
    };
    LevelCompleteCard::Content level;
    level.level = 3;
    level.chapterName = "Everyday words";
    AllDoneSplash::Content splash;
    splash.date = "1 May";
    const std::vector<Screen> screens{
        {"preflight", [] { return std::make_unique<VoicePreflightView>(false, false, nullptr, nullptr, true); },
         K::preflightEyebrow, TeachStrings::text(K::preflightTitle), std::nullopt},
        {"score", [&] { return std::make_unique<VoiceScoreView>(score, "Ada", false, VoiceScoreView::Actions{}); },
         K::scoreEyebrow, TeachStrings::text(K::scoreTitle), K::scorePrivacy},
        {"import", [] { return std::make_unique<VoiceCodeImportView>("", false, VoiceCodeImportView::Actions{}); },
         K::compareImportEyebrow, TeachStrings::text(K::compareImportTitle), K::scorePrivacy},
        {"compare", [&] { return std::make_unique<VoiceCompareView>(score, score, nullptr); }, K::compareEyebrow,
         TeachStrings::text(K::compareTitle), K::scorePrivacy},
        {"level card", [&] { return std::make_unique<LevelCompleteCard>(level, nullptr); }, K::levelFooterEyebrow,
         TeachStrings::fill(K::levelTitle, {std::int64_t{3}}), std::nullopt},
        {"splash", [&] { return std::make_unique<AllDoneSplash>(splash, nullptr); }, K::splashFooterEyebrow,
         TeachStrings::text(K::splashTitleMac), std::nullopt},
    };
    ViewEnvironment larger;
    larger.dynamicTypeScale = 1.3;
    larger.readingScale = 1.3;
    larger.increaseContrast = true;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const std::unique_ptr<QWidget> view = screen.make();
        TextBlock* eyebrow = findText(*view, TeachStrings::text(screen.eyebrow));
        TextBlock* title = findText(*view, screen.title);
        ASSERT_TRUE(eyebrow && title);
        const double titleSize = title->style().size;
        EXPECT_LT(eyebrow->style().inkOpacity, 1);
        propagateEnvironment(view.get(), larger);
        EXPECT_GT(title->style().size, titleSize);
        EXPECT_DOUBLE_EQ(eyebrow->style().inkOpacity, 1);
        if (screen.privacy) {
            TextBlock* privacy = findText(*view, TeachStrings::text(*screen.privacy));
            ASSERT_TRUE(privacy);
            EXPECT_DOUBLE_EQ(privacy->style().inkOpacity, 1);
        }
    }
}

// The cards' quiet line is body text that wraps, not a one-line footnote
// that would cut "of 39 sounds heard in your voice." on a narrow card.
TEST(LevelCompleteCard, TheSoundsLineWrapsInBodyText) {
    testing::ensureApplication();
    LevelCompleteCard::Content level;
    level.level = 3;
    level.coveredSounds = 7;
    LevelCompleteCard card(level, nullptr);
    TextBlock* line = findText(card, TeachStrings::format(TeachStrings::Key::levelFooter, {7}));
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->style().size, 13);
    EXPECT_EQ(line->style().lineLimit, 0);
    EXPECT_LT(line->style().inkOpacity, 1);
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

// A screen reader passes the card's picture by and reads the same numbers
// in the facts line and the code beside it.
TEST(VoiceScoreView, TheCardPreviewIsKeptFromAssistiveTechnology) {
    testing::ensureApplication();
    VoiceScoreView view({31, 12, 48, 6, ""}, "Ada", false, {});
    view.resize(440, 1200);
    view.show();
    QApplication::processEvents();
    auto* preview = view.findChild<QWidget*>(QStringLiteral("voice.score.cardPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    const std::vector<QObject*> elements = testing::accessibleElements(&view);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), preview), 0);
    const auto* code = view.findChild<TextBlock*>(QStringLiteral("voice.score.code"));
    EXPECT_EQ(std::count(elements.begin(), elements.end(), code), 1);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), view.copyButton()), 1);
    view.hide();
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
    EXPECT_EQ(view.copyButton()->accessibleName(), "Copied");

    VoiceScoreView shot({31, 12, 48, 6, ""}, "Ada", true, {[] {}, [] {}, nullptr});
    shot.resize(440, shot.layout()->totalHeightForWidth(440));
    ASSERT_NE(shot.compareButton(), nullptr);
    testing::saveScreenshot(shot, "teach-score-screen.png");
}

// The preflight's eyebrow wraps onto a second line before it truncates, and
// the three symbols beside its lines are drawings no screen reader meets.
TEST(VoicePreflightView, TheEyebrowTakesTwoLinesAndTheSymbolsAreNoElements) {
    testing::ensureApplication();
    VoicePreflightView view(false, false, nullptr, nullptr, true);
    view.resize(480, 640);
    view.show();
    QApplication::processEvents();
    TextBlock* eyebrow = findText(view, TeachStrings::text(TeachStrings::Key::preflightEyebrow));
    ASSERT_TRUE(eyebrow);
    EXPECT_EQ(eyebrow->style().lineLimit, 2);
    const TextBlock::Layout narrow = eyebrow->layoutFor(eyebrow->idealWidth() * 0.7);
    EXPECT_EQ(narrow.lines.size(), 2u);
    EXPECT_FALSE(narrow.truncated);

    const QList<QLabel*> symbols = view.findChildren<QLabel*>();
    ASSERT_EQ(symbols.size(), 3);
    const std::vector<QObject*> elements = testing::accessibleElements(&view);
    for (QLabel* symbol : symbols) {
        EXPECT_TRUE(isHiddenFromAccessibility(*symbol));
        EXPECT_EQ(std::count(elements.begin(), elements.end(), symbol), 0);
    }
    EXPECT_NE(findText(view, VoicePreflightCopy::lines(false)[0]), nullptr);
    EXPECT_NE(std::count(elements.begin(), elements.end(), findText(view, VoicePreflightCopy::lines(false)[0])), 0)
        << "the lines beside the symbols are still read";
}

} // namespace
} // namespace quillotte
