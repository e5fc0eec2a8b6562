// The deep-set hero: its words for where the user stands, and the host's
// action drawn at the end of the eyebrow's row.
#include "DictationUI/Teach/DeepSetHero.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/TeachSentenceView.h"
#include "DictationUI/Teach/TeachSession.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QLayout>

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;

// Walks the descendants at any depth, so a text inside a nested row is found too. The widget
// itself is not looked at.
QStringList textsOf(const QWidget& widget) {
    QStringList texts;
    // TextBlock has no meta-object of its own: findChildren<TextBlock*> would take any widget.
    for (const QWidget* child : widget.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child)) texts << block->text();
    return texts;
}

// The coverage rows stand on both sides of the switch at 39 sounds: 38 still gives the line with a
// count in it, while 39 and 45 both give the line for a goal that is met, so a count above 39
// reads the same as 39.
TEST(DeepSetHero, SaysTheLevelChapterSentencesAndSounds) {
    // With the last argument left out, the copy counts to 60 levels and 300 sentences.
    const TeachScreenCopy copy = TeachScreenCopy::deepSetHero(23, 5, "Long vowels", 112);
    EXPECT_EQ(copy.eyebrow, TeachStrings::format(Key::deepHeroEyebrow, {23, 5}));
    EXPECT_EQ(copy.eyebrow, "Level 23 of 60 \u00B7 Chapter 5");
    EXPECT_EQ(copy.title, "Long vowels.");
    EXPECT_EQ(copy.line, "112 of 300 sentences. Stop whenever you like; it keeps your place.");

    // A course that passes over the levels it has no sentences for names no count of 60.
    const TeachScreenCopy shorter = TeachScreenCopy::deepSetHero(23, 5, "Long vowels", 112, {220, 44, false});
    // The 220 from the last argument takes the place of 300 in the line below, and the eyebrow
    // drops its "of 60".
    EXPECT_EQ(shorter.eyebrow, "Level 23 \u00B7 Chapter 5");
    EXPECT_EQ(shorter.line, "112 of 220 sentences. Stop whenever you like; it keeps your place.");

    // clang-format off
    const std::pair<std::int64_t, std::string> coverage[] = {
        {0,  TeachStrings::format(Key::deepCoverage, {0})},
        {38, TeachStrings::format(Key::deepCoverage, {38})},
        {39, TeachStrings::text(Key::deepCoverageMet)},
        {45, TeachStrings::text(Key::deepCoverageMet)},
    };
    // clang-format on
    for (const auto& [covered, line] : coverage) EXPECT_EQ(TeachScreenCopy::coverage(covered), line) << covered;
}

TEST(DeepSetHero, DrawsItsWordsWithTheActionAtTheTrailingEdge) {
    testing::ensureApplication();
    // Made without a parent. The hero takes the button into its own widget tree, which the check
    // on the parent's parent relies on.
    QAbstractButton* action = makeVoiceButton(VoiceButtonRank::bordered, "Continue level 23", nullptr);
    // On a stretch of page ground, as the page's margins leave around it: the
    // ring's stroke reaches the hero's own edges.
    QWidget ground;
    auto* margins = new QVBoxLayout(&ground);
    margins->setContentsMargins(20, 20, 20, 20);
    // The names are indexed from 0 and chapters are numbered from 1, so chapter 5 reads entry 4.
    auto* heroOnPage = new DeepSetHero({23, 5, std::string(teachChapterNames[4]), 112, 38}, action);
    DeepSetHero& hero = *heroOnPage;
    margins->addWidget(heroOnPage);
    // The hero's height depends on its width because its texts wrap. The margins take 20 on each
    // side, so a ground 560 wide leaves the hero 520, and the 40 added to the height is the top
    // and bottom margin.
    ground.resize(560, hero.layout()->totalHeightForWidth(520) + 40);
    // The test never shows the ground or activates its layout itself, so the positions are read
    // only after this call has drawn it.
    testing::saveScreenshot(ground, "teach-deep-set-hero.png");
    ASSERT_EQ(hero.width(), 520);
    for (const QWidget* child : hero.findChildren<QWidget*>())
        if (dynamic_cast<const CoverageRingView*>(child)) {
            // The ring's own position is relative to its direct parent, which need not be the
            // hero, so it is mapped into the hero's coordinates before the two are compared.
            const QRect ring(child->mapTo(&hero, QPoint(0, 0)), child->size());
            EXPECT_TRUE(hero.rect().contains(ring)) << "the whole ring within the hero";
            EXPECT_EQ(ring.size(), QSize(44, 44));
        }

    // The button sits in a row widget, and that row is a child of the hero.
    EXPECT_EQ(action->parentWidget()->parentWidget(), &hero);
    const QStringList texts = textsOf(hero);
    for (const std::string& expected :
         {hero.copy().eyebrow, hero.copy().title, hero.copy().line, TeachStrings::format(Key::deepCoverage, {38})})
        EXPECT_TRUE(texts.contains(QString::fromStdString(expected))) << expected;
    const QRect button(action->mapTo(&hero, QPoint(0, 0)), action->size());
    // QRect::right() is the left edge plus the width minus 1, so a button flush with a hero 520
    // wide ends at 519.
    EXPECT_EQ(button.right(), hero.width() - 1) << "the action keeps to the trailing edge";
    EXPECT_LT(button.top(), hero.height() / 4) << "in the first row";
}

// Returns the first descendant block whose whole text equals the given one, or nullptr when there
// is none, so callers must check before they read its style. The widget keeps ownership of the
// block.
const TextBlock* blockWith(const QWidget& widget, const std::string& text) {
    for (const QWidget* child : widget.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child); block && block->text().toStdString() == text)
            return block;
    return nullptr;
}

// The coverage line takes as many lines as its words need.
TEST(DeepSetHero, TheCoverageLineWraps) {
    testing::ensureApplication();
    DeepSetHero hero({23, 5, std::string(teachChapterNames[4]), 112, 38}, nullptr);
    // At 240, less than half the width in the screenshot test, the coverage text can't fit on one
    // line.
    hero.resize(240, hero.layout()->totalHeightForWidth(240));
    hero.show();
    const auto* coverage = hero.findChild<QWidget*>(QStringLiteral("teach.deepSetHero.coverage"));
    // The lookup by object name can only ask for a QWidget, so the cast settles whether it is a
    // text block. It gives null both for a missing widget and for one of another kind, and the
    // assertion covers both.
    const auto* line = dynamic_cast<const TextBlock*>(coverage);
    ASSERT_NE(line, nullptr);
    const TextBlock::Layout laid = line->layoutFor(line->width());
    EXPECT_GE(laid.lines.size(), 2u);
    EXPECT_FALSE(laid.truncated) << "held to one line";
    QString joined;
    for (const QString& part : laid.lines) joined += part;
    // A break between two lines may swallow the space there, so spaces are taken out of both
    // sides. What is left shows that no word was lost in wrapping.
    EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString::fromStdString(hero.coverageText()).remove(QLatin1Char(' ')));
}

// The app's text size reaches the hero, the carousel page and the sentence
// view's eyebrow through the environment the window hands down.
TEST(DeepSetHero, TheTextsTakeTheAppsTextSize) {
    testing::ensureApplication();
    // Differs from a default environment in both scales and in contrast, so a view that ignores
    // the environment keeps its old style and fails below.
    ViewEnvironment large;
    large.readingScale = readingScaleOf(TextSizePreference::extraLarge);
    large.dynamicTypeScale = 1.25;
    large.increaseContrast = true;

    DeepSetHero hero({23, 5, std::string(teachChapterNames[4]), 112, 38}, nullptr);
    const TeachCarousels::Page page{1, "What you taught it.", "Three hundred sentences."};
    TeachCarouselPage carousel("Page 1 of 4", page, nullptr);
    auto session = std::make_shared<TeachSession>(
        std::vector<VoiceSentence>{{"s0", "She sells sea shells by the shore.", {}, {}, {}, false}}, 0, false);
    TeachSentenceView sentence(session, "Sentence 1 of 1", nullptr, nullptr);
    struct Case {
        const char* name;
        QWidget* view;
        std::string text;
        // A plain function pointer: a style function can be listed directly, and a lambda that
        // captures nothing converts to it.
        TextStyle (*style)(const ViewEnvironment&);
    };
    const Case cases[] = {
        {"heroEyebrow", &hero, hero.copy().eyebrow, [](const ViewEnvironment& e) { return EditorialStyles::label(e); }},
        {"heroTitle", &hero, hero.copy().title, EditorialStyles::pageTitle},
        {"heroLine", &hero, hero.copy().line, EditorialStyles::sectionTitle},
        // The quiet line keeps its size; its ink follows the contrast.
        {"heroCoverage", &hero, hero.coverageText(), EditorialStyles::quietLine},
        {"carouselEyebrow", &carousel, "Page 1 of 4",
         [](const ViewEnvironment& e) { return EditorialStyles::label(e); }},
        {"carouselTitle", &carousel, page.title, EditorialStyles::pageTitle},
        {"carouselLine", &carousel, page.line,
         [](const ViewEnvironment& e) { return EditorialStyles::readingText(e); }},
        {"sentenceEyebrow", &sentence, "Sentence 1 of 1",
         [](const ViewEnvironment& e) { return EditorialStyles::label(e); }},
    };
    // The three views have no common parent, so the environment is handed to them one by one. The
    // hero and the carousel come up several times, which only sets the same values again.
    for (const Case& c : cases) propagateEnvironment(c.view, large);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBlock* block = blockWith(*c.view, c.text);
        ASSERT_NE(block, nullptr);
        EXPECT_DOUBLE_EQ(block->style().size, c.style(large).size);
        EXPECT_DOUBLE_EQ(block->style().inkOpacity, c.style(large).inkOpacity);
        // Compares function pointers, so it picks out the one row that lists quietLine directly.
        // That style is held to full ink under increased contrast and not to a larger size.
        if (c.style == EditorialStyles::quietLine) {
            EXPECT_EQ(block->style().inkOpacity, 1.0);
        } else {
            // The equality above would also hold for a style that ignored the scale. Comparing
            // with the default environment shows that the text really grew.
            EXPECT_GT(block->style().size, c.style(ViewEnvironment{}).size);
        }
    }
}

} // namespace
} // namespace quillotte
