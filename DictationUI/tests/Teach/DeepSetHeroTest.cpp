// The deep-set hero: its words for where the user stands, and the host's
// action drawn at the end of the eyebrow's row.
#include "DictationUI/Teach/DeepSetHero.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QLayout>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;

QStringList textsOf(const QWidget& widget) {
    QStringList texts;
    // TextBlock has no meta-object of its own: findChildren<TextBlock*> would take any widget.
    for (const QWidget* child : widget.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child)) texts << block->text();
    return texts;
}

TEST(DeepSetHero, SaysTheLevelChapterSentencesAndSounds) {
    const TeachScreenCopy copy = TeachScreenCopy::deepSetHero(23, 5, "Long vowels", 112);
    EXPECT_EQ(copy.eyebrow, TeachStrings::format(Key::deepHeroEyebrow, {23, 5}));
    EXPECT_EQ(copy.eyebrow, "Level 23 of 60 \u00B7 Chapter 5");
    EXPECT_EQ(copy.title, "Long vowels.");
    EXPECT_EQ(copy.line, TeachStrings::format(Key::deepHeroLine, {112, 300}));

    // A course that passes over the levels it has no sentences for names no count of 60.
    const TeachScreenCopy shorter = TeachScreenCopy::deepSetHero(23, 5, "Long vowels", 112, {220, 44, false});
    EXPECT_EQ(shorter.eyebrow, "Level 23 \u00B7 Chapter 5");
    EXPECT_EQ(shorter.line, TeachStrings::format(Key::deepHeroLine, {112, 220}));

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
    QAbstractButton* action = makeVoiceButton(VoiceButtonRank::bordered, "Continue level 23", nullptr);
    DeepSetHero hero({23, 5, std::string(teachChapterNames[4]), 112, 38}, action);
    hero.resize(520, hero.layout()->totalHeightForWidth(520));
    testing::saveScreenshot(hero, "teach-deep-set-hero.png");

    EXPECT_EQ(action->parentWidget()->parentWidget(), &hero);
    const QStringList texts = textsOf(hero);
    for (const std::string& expected :
         {hero.copy().eyebrow, hero.copy().title, hero.copy().line, TeachStrings::format(Key::deepCoverage, {38})})
        EXPECT_TRUE(texts.contains(QString::fromStdString(expected))) << expected;
    const QRect button(action->mapTo(&hero, QPoint(0, 0)), action->size());
    EXPECT_EQ(button.right(), hero.width() - 1) << "the action keeps to the trailing edge";
    EXPECT_LT(button.top(), hero.height() / 4) << "in the first row";
}

} // namespace
} // namespace quillotte
