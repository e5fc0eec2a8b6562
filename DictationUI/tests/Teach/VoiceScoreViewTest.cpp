#include "DictationUI/Teach/VoiceScoreView.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Share/VoiceCodeSquare.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/Teach/VoiceCompareView.h"
#include "DictationUI/Teach/VoicePreflightView.h"
#include "DictationUI/Teach/VoiceScoreScreen.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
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
    // The score's text has one form, bare numbers also for one.
    EXPECT_EQ(VoiceScoreScreen::factsLine({31, 1, 1, 1, ""}),
              "1 of 60 levels \u00B7 1 words added \u00B7 1 pairs fixed");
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
    // The screen is one container its parts are read inside.
    QAccessibleInterface* container = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->role(), QAccessible::Grouping);
    EXPECT_GT(container->childCount(), 0);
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

// In the sheet's column the card preview and the name field stand at the
// leading edge with every other item, not centred in the spare width.
TEST(VoiceScoreView, TheCardAndTheNameFieldStandAtTheLeadingEdge) {
    testing::ensureApplication();
    for (const int width : {400, 420, 600}) {
        SCOPED_TRACE(width);
        VoiceScoreView view({31, 12, 48, 6, ""}, "Ada", false, {[] {}, [] {}, nullptr});
        view.resize(width, view.layout()->totalHeightForWidth(width));
        view.show();
        QApplication::processEvents();
        const QImage image = testing::saveScreenshot(view, "teach-score-screen-leading.png");
        auto* preview = view.findChild<QWidget*>(QStringLiteral("voice.score.cardPreview"));
        ASSERT_TRUE(preview);
        const QRect card(preview->mapTo(&view, QPoint()), preview->size());
        EXPECT_EQ(card.left(), 0);
        EXPECT_EQ(card.width(), 259);
        const QRect name(view.nameField()->mapTo(&view, QPoint()), view.nameField()->size());
        EXPECT_EQ(name.left(), 0);
        EXPECT_LE(name.width(), 260);
        // The card's ground begins at the left edge, past its rounded corners,
        // and the spare width to its right is the window's ground.
        const QColor ground = image.pixelColor(2 * (card.right() + 20), 2 * card.center().y());
        EXPECT_EQ(ground, QColor(250, 249, 246)) << "nothing is drawn beside the card";
        EXPECT_NE(image.pixelColor(2 * 1, 2 * card.center().y()), ground) << "the card is drawn from the left edge";
    }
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

// The screen is one group a screen reader enters, named by its own label;
// its "do not show again" is a switch, read by its title.
TEST(VoicePreflightView, IsOneGroupWithASwitch) {
    testing::ensureApplication();
    VoicePreflightView view(false, false, nullptr, nullptr, true);
    view.resize(480, 640);
    view.show();
    QApplication::processEvents();
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name).toStdString(),
              TeachStrings::text(TeachStrings::Key::preflightAccessibility));
    auto* toggle = dynamic_cast<SwitchToggle*>(view.doNotShowAgain());
    ASSERT_TRUE(toggle) << "drawn in the switch style";
    EXPECT_EQ(toggle->objectName(), "teach.preflight.doNotShowAgain");
    EXPECT_EQ(toggle->accessibleName().toStdString(), TeachStrings::text(TeachStrings::Key::preflightDoNotShow));
}

// Each check's symbol stands on its line's first baseline like a letter of
// the system font at 15 points, centred on that font's cap height, at any
// text size, even one changed while the screen is up; it is drawn in the
// brand ink at the leading edge of its 22-point frame. Rows are rendered one
// by one: the lines' fade effect is drawn out of place when the whole screen
// is rendered at twice its points.
TEST(VoicePreflightView, EachSymbolStandsOnItsLinesFirstBaseline) {
    testing::ensureApplication();
    const double capMiddle = QFontMetricsF(Fonts::systemFont(15)).capHeight() / 2;
    VoicePreflightView view(false, false, nullptr, nullptr, true);
    view.resize(480, 800);
    view.show();
    // The text size changes while the screen is up.
    for (const double readingScale : {1.0, 1.5}) {
        SCOPED_TRACE(readingScale);
        ViewEnvironment environment;
        environment.readingScale = readingScale;
        view.setEnvironment(environment);
        QApplication::processEvents();
        const QColor ink = Painting::resolve(ColorToken::brandInk, environment);
        const QList<QLabel*> symbols = view.findChildren<QLabel*>();
        ASSERT_EQ(symbols.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            QLabel* symbol = symbols[i];
            QWidget* row = symbol->parentWidget();
            TextBlock* line = findText(view, VoicePreflightCopy::lines(false)[std::size_t(i)]);
            ASSERT_TRUE(line);
            ASSERT_EQ(line->parentWidget(), row);
            EXPECT_EQ(line->height(), line->heightForWidth(line->width())) << "the line is laid out whole";
            EXPECT_EQ(line->x() - symbol->x(), 22 + 12) << "a 22-point frame, then 12 points";
            const QImage image =
                testing::saveScreenshot(*row, ("teach-preflight-row" + std::to_string(i) + ".png").c_str());
            // The first and last row of the image (at twice the points), in
            // points, of the first run of rows that hold ink in a band of columns.
            const auto inkRun = [&image](double fromX, double toX, auto isInk) {
                int top = -1, bottom = -1;
                for (int y = 0; y < image.height(); ++y) {
                    bool inked = false;
                    for (int x = int(fromX * 2); x < int(toX * 2) && !inked; ++x) inked = isInk(image.pixelColor(x, y));
                    if (inked && top < 0) top = y;
                    if (inked) bottom = y;
                    if (!inked && top >= 0) break;
                }
                return std::pair{top / 2.0, (bottom + 1) / 2.0};
            };
            // Each line begins with a capital without a descender, whose ink
            // ends on the first baseline.
            const double letterWidth =
                QFontMetricsF(Painting::font(line->style())).horizontalAdvance(line->text().front());
            const auto [letterTop, baseline] =
                inkRun(line->x(), line->x() + letterWidth, [](const QColor& c) { return c.valueF() < 0.5; });
            ASSERT_GE(letterTop, 0);
            EXPECT_NEAR(baseline, line->y() + line->firstBaseline(), 1);
            const auto inBrandInk = [&ink](const QColor& c) {
                return std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                           std::abs(c.blue() - ink.blue()) <
                       60;
            };
            // The symbol's own ink, top to bottom (its parts may stand apart).
            double symbolTop = -1, symbolBottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = symbol->x() * 2; x < (symbol->x() + 22) * 2; ++x)
                    if (inBrandInk(image.pixelColor(x, y))) {
                        if (symbolTop < 0) symbolTop = y / 2.0;
                        symbolBottom = (y + 1) / 2.0;
                        break;
                    }
            ASSERT_GE(symbolTop, 0) << "the symbol is drawn in the brand ink";
            EXPECT_NEAR((symbolTop + symbolBottom) / 2, baseline - capMiddle, 1.5)
                << "symbol ink " << symbolTop << " to " << symbolBottom << ", line baseline " << baseline;
            EXPECT_GE(inkRun(symbol->x(), symbol->x() + 3, inBrandInk).first, 0)
                << "the symbol starts at its frame's leading edge";
        }
    }
}

} // namespace
} // namespace quillotte
