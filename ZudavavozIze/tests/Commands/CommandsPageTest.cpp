// The Commands page: what it lists, how it follows the edit-by-voice
// settings, its one link, and the page drawn offscreen. With
// QUILLOTTE_SCREENSHOT_DIR set, the render is kept as the screenshot in docs/.
#include "ZudavavozIze/Commands/CommandsPage.h"
#include "DictationUI/Commands/CommandsPageView.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/DisclosureButton.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Commands/CommandsPageModel.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace quillotte::testing {
namespace {

using testing::ensureApplication;

// Keeps the order of the sections, so one comparison checks both which are listed and where they
// stand.
std::vector<std::string> headings(const CommandsPageContent& content) {
    std::vector<std::string> all;
    for (const auto& section : content.sections) all.push_back(section.heading);
    return all;
}

// Looks for an exact text. isVisibleTo asks whether the block would show whenever the root does,
// so a block inside a closed part does not count.
bool shows(QWidget& root, const QString& text) {
    for (auto* widget : root.findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->isVisibleTo(&root) && block->text() == text)
            return true;
    return false;
}

TEST(CommandsPageModel, TheChordHeadingNamesTheParsedChordOrTheDefault) {
    // clang-format off
    const struct { const char* name; const char* stored; const char* shown; } rows[] = {
        {"capitalsAndSpaces", "Fn + Shift",      "fn+shift"},
        {"another",           "control+option",  "control+option"},
        {"fnAlone",           "fn",              "fn+shift"},
        {"empty",             "",                "fn+shift"},
        {"notAModifier",      "control+q",       "fn+shift"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A chord that parses is shown in lower case without spaces, "Fn + Shift" as "fn+shift".
        // Fn alone, an empty text and a chord with an ordinary key such as "control+q" all fall
        // back to "fn+shift".
        EXPECT_EQ(CommandsPageModel::chordName(row.stored), row.shown);
        // With editing by voice on, the section for selected text is the second one, hence index
        // 1.
        EXPECT_EQ(headings(CommandsPageModel::contentFor(true, row.stored))[1],
                  std::string("With text selected (") + row.shown + ")");
    }
}

TEST(CommandsPageModel, EveryRowOfEveryTableIsListedWithItsTexts) {
    const CommandsPageContent off = CommandsPageModel::contentFor(false, "fn+shift");
    ASSERT_EQ(headings(off), (std::vector<std::string>{"Punctuation and corrections", "Lists, emoji and spellings"}));
    EXPECT_EQ(off.sections[0].rows.size(), 10u);
    EXPECT_EQ(off.sections[0].footnote, "On their own, these work for two minutes after a dictation, in the same app.");
    EXPECT_EQ(off.sections[1].rows.size(), 6u);
    EXPECT_EQ(off.sections[1].footnote, "A list runs until you say end list.");
    // Turning editing on puts one section of eight rows between the two others, which must stay
    // equal to what they are with it off.
    const CommandsPageContent on = CommandsPageModel::contentFor(true, "fn+shift");
    ASSERT_EQ(on.sections.size(), 3u);
    EXPECT_EQ(on.sections[1].rows.size(), 8u);
    EXPECT_FALSE(on.sections[1].footnote);
    EXPECT_EQ(on.sections[0], off.sections[0]);
    EXPECT_EQ(on.sections[2], off.sections[1]);

    // Only the last cue links, and the emoji names follow the emoji cue.
    const auto& cues = off.sections[1].rows;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i].linkTitle.has_value(), i == 5) << i;
        EXPECT_EQ(cues[i].emojiNamesFollow, i == 4) << i;
    }
    EXPECT_EQ(cues[5].linkTitle, "Open Dictionary");
    ASSERT_EQ(off.emojiGroups.size(), 6u);
    EXPECT_EQ(off.emojiGroups.front().title, "Hands and people");
    EXPECT_EQ(off.emojiGroups.back().title, "Time and the clock");
}

TEST(CommandsPageModel, ThreeCommandsAddWhatTheyDoOnTheirOwn) {
    for (SpokenCommandName command : allCases<SpokenCommandName>()) {
        SCOPED_TRACE(std::string(rawValue(command)));
        const std::string text = CommandsPageModel::explanationText(command);
        const std::string base(explanation(command));
        // The three commands get their explanation plus one more sentence, and every other command
        // gets the explanation alone. For the middle pair only the start of that sentence is
        // checked: " Said on its own, it" is 20 characters long, so the rest can be reworded
        // without touching this test.
        if (command == SpokenCommandName::deleteThat)
            EXPECT_EQ(text, base + " Said on its own, it removes your last dictation.");
        else if (command == SpokenCommandName::capitaliseThat || command == SpokenCommandName::undo)
            EXPECT_EQ(text.substr(0, base.size() + 20), base + " Said on its own, it");
        else
            EXPECT_EQ(text, base);
    }
}

TEST(CommandsPageModel, PhrasesAreJoinedForTheEyeAndForTheReader) {
    CommandsPageContent::Row one{{"comma"}, "Writes a comma.", std::nullopt, false};
    EXPECT_EQ(one.phraseText(), "comma");
    EXPECT_EQ(one.accessibilityLabel(), "comma. Writes a comma.");
    // Two phrases are joined by a dot with two spaces on either side for the eye, and by ", or "
    // for a screen reader, which would otherwise read out the dot or run the phrases together.
    CommandsPageContent::Row two{{"new line", "next line"}, "Starts a line.", std::nullopt, false};
    EXPECT_EQ(two.phraseText(), "new line  \u00b7  next line");
    EXPECT_EQ(two.accessibilityLabel(), "new line, or next line. Starts a line.");
}

TEST(CommandsPageModel, FollowsTheEditSettingsAndItsLinkOpensTheDictionary) {
    AppSettings settings(SettingsStore::inMemory());
    int opened = 0;
    CommandsPageModel model(settings, [&] { ++opened; });
    // The content is read straight after each change, with no event loop run between, so the model
    // has to follow its settings at once.
    settings.editByVoiceEnabled = false;
    EXPECT_EQ(model.content().get().sections.size(), 2u);
    settings.editByVoiceEnabled = true;
    settings.editByVoiceChord = std::string("Control + Option");
    ASSERT_EQ(model.content().get().sections.size(), 3u);
    EXPECT_EQ(model.content().get().sections[1].heading, "With text selected (control+option)");
    // Only the heading uses the normalised chord. The stored text stays as the user wrote it.
    EXPECT_EQ(settings.editByVoiceChord.get(), "Control + Option");
    // The second call finds the pane already set to "dictionary" and must still open it, so the
    // callback cannot depend on the setting having changed.
    for (int i = 0; i < 2; ++i) {
        model.openDictionarySettings();
        EXPECT_EQ(settings.lastSettingsPane.get(), "dictionary");
    }
    EXPECT_EQ(opened, 2);
}

TEST(CommandsPageView, TheEmojiNamesStayAsTheUserLeftThemWhileSectionsComeAndGo) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    settings.editByVoiceEnabled = false;
    int opened = 0;
    std::unique_ptr<QWidget> page(CommandsPage::make(settings, [&] { ++opened; }));
    auto* view = dynamic_cast<CommandsPageView*>(page.get());
    ASSERT_NE(view, nullptr);
    page->resize(900, 1400);
    page->show();
    // Two sections while editing by voice is off and three once it is on. The change rebuilds the
    // sections, which is where the open state of the emoji names could get lost.
    EXPECT_EQ(view->sectionCount(), 2);
    EXPECT_FALSE(view->emojiNamesOpen());
    EXPECT_FALSE(shows(*page, "Hands and people"));
    // A screen reader hears the disclosure's state.
    auto disclosed = [&] {
        QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(view->emojiNamesToggle());
        EXPECT_EQ(toggle->text(QAccessible::Name), "Names you can say");
        EXPECT_TRUE(toggle->state().expandable);
        EXPECT_EQ(bool(toggle->state().collapsed), !toggle->state().expanded);
        return bool(toggle->state().expanded);
    };
    EXPECT_FALSE(disclosed());
    view->emojiNamesToggle()->click();
    EXPECT_TRUE(shows(*page, "Hands and people"));
    EXPECT_TRUE(disclosed());
    settings.editByVoiceEnabled = true;
    // Lets the page work through the events that the settings change left behind before the
    // sections are counted.
    QApplication::processEvents();
    EXPECT_EQ(view->sectionCount(), 3);
    EXPECT_TRUE(view->emojiNamesOpen());
    EXPECT_TRUE(disclosed()) << "the new toggle of the rebuilt sections keeps the state";
    EXPECT_TRUE(shows(*page, "Hands and people"));
    // No chord was stored in this test, so the heading shows the settings' own default. That is a
    // different chord from the "fn+shift" used when a stored chord cannot be parsed.
    EXPECT_TRUE(shows(*page, "With text selected (control+shift)"));

    // Several widgets may carry the name "link", so only those visible on the page are counted and
    // clicked. One visible link and one opening show that the click went through once.
    int visible = 0;
    for (auto* widget : page->findChildren<QWidget*>("link"))
        if (auto* link = dynamic_cast<EditorialButton*>(widget); link && link->isVisibleTo(page.get())) {
            ++visible;
            EXPECT_EQ(link->title(), "Open Dictionary");
            link->click();
        }
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(settings.lastSettingsPane.get(), "dictionary");
    // processEvents does not carry out deferred deletions by itself, so they are sent by name.
    // Widgets waiting to be deleted are then gone before the page is drawn.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        page->grab().save(QString::fromUtf8(dir) + "/commands-page.png");
}

// The header's symbol sits at the card's content edge, 16 points before the
// titles.
TEST(CommandsPageView, TheHeaderSymbolStandsAtTheCardsEdgeBeforeTheTitles) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    std::unique_ptr<QWidget> page(CommandsPage::make(settings, [] {}));
    auto* view = dynamic_cast<CommandsPageView*>(page.get());
    ASSERT_NE(view, nullptr);
    page->resize(900, 1400);
    page->show();
    QApplication::processEvents();

    // The symbol and the titles share one header widget, and the positions compared below are both
    // relative to it.
    QWidget* symbol = page->findChild<QWidget*>("commandsSymbol");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->size(), QSize(44, 44));
    EXPECT_EQ(symbol->geometry().left(), 0) << "no margin of the row's own inside the card";
    QWidget* header = symbol->parentWidget();
    // Starts at the largest int, so if the title is not found the distance at the end is far from
    // 16 and the test fails.
    int titlesLeft = std::numeric_limits<int>::max();
    // A text block has no meta-object of its own: found as a widget, then cast.
    for (auto* widget : header->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->text() == "Commands")
            titlesLeft = block->mapTo(header, QPoint(0, 0)).x();
    // right() of a QRect is the last pixel inside it, not the edge after it. A symbol 44 wide at 0
    // ends at 43, so a title at 60 gives 60 - 43 - 1 = 16.
    EXPECT_EQ(titlesLeft - symbol->geometry().right() - 1, 16);
}

// Every command row stands on the first baseline of its texts: the serif
// phrases in their 200-point column, the smaller explanation beside them and
// the link, however many lines each takes.
TEST(CommandsPageView, CommandRowsLineUpOnTheirFirstTextBaseline) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    settings.editByVoiceEnabled = true;
    std::unique_ptr<QWidget> page(CommandsPage::make(settings, [] {}));
    page->resize(900, 1400);
    page->show();
    QApplication::processEvents();

    // Gives the height of a widget's first baseline measured from the top of the row, so texts of
    // different sizes can be compared. A text block knows its own baseline. The link is a button,
    // and its baseline follows from its height.
    auto baselineIn = [](QWidget& root, QWidget* widget) {
        const double top = widget->mapTo(&root, QPoint()).y();
        if (auto* text = dynamic_cast<TextBlock*>(widget)) return top + text->firstBaseline();
        return top + QuietButton::baselineAt(widget->height());
    };
    int rows = 0, links = 0;
    for (auto* widget : page->findChildren<QWidget*>("phrases")) {
        auto* phrases = dynamic_cast<TextBlock*>(widget);
        ASSERT_NE(phrases, nullptr);
        SCOPED_TRACE(phrases->text().toStdString());
        QWidget* row = phrases->parentWidget();
        // The row is the one accessibility element that holds the texts.
        while (row && row->accessibleName().isEmpty()) row = row->parentWidget();
        ASSERT_NE(row, nullptr);
        ++rows;
        EXPECT_EQ(phrases->width(), 200);
        const double baseline = baselineIn(*row, phrases);
        // One pixel of difference is allowed, since positions are whole pixels and font measures
        // are not.
        EXPECT_NEAR(baselineIn(*row, row->findChild<QWidget*>("explanation")), baseline, 1);
        if (QWidget* link = row->findChild<QWidget*>("link")) {
            ++links;
            EXPECT_NEAR(baselineIn(*row, link), baseline, 1);
            // The link's right edge lies 16 pixels before the end of the row, whatever the length
            // of the explanation.
            EXPECT_NEAR(link->mapTo(row, QPoint()).x() + link->width(), row->width() - 16, 1)
                << "the explanation takes the width up to the link at the row's end";
        }
        EXPECT_GE(row->height(), 40);
    }
    // Ten rows of punctuation and corrections, eight for selected text and six for lists, emoji
    // and spellings. The count also keeps the loop from passing because it found no rows.
    EXPECT_EQ(rows, 10 + 8 + 6);
    EXPECT_EQ(links, 1);
}

// Each row is read as one element with its label; the link is the row's action.
TEST(CommandsPageView, EachRowIsOneElementAndTheLinkIsItsAction) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    settings.editByVoiceEnabled = true;
    int opened = 0;
    std::unique_ptr<QWidget> page(CommandsPage::make(settings, [&] { ++opened; }));
    page->resize(900, 1400);
    page->show();
    QApplication::processEvents();
    int rows = 0, actions = 0;
    // The widget named "commandLine" lies inside the row. Its parent is the row, which carries the
    // accessible name.
    for (auto* line : page->findChildren<QWidget*>("commandLine")) {
        QWidget* row = line->parentWidget();
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->accessibleName().toStdString());
        ++rows;
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(element, nullptr);
        // The row hides its texts and its link from a screen reader as separate elements. The link
        // would then be out of reach, which is why the row has to offer it as an action.
        EXPECT_EQ(element->childCount(), 0);
        EXPECT_EQ(element->text(QAccessible::Name), row->accessibleName());
        EXPECT_FALSE(row->accessibleName().isEmpty());
        QAccessibleActionInterface* action = element->actionInterface();
        if (row->findChild<QWidget*>("link")) {
            ++actions;
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(action->actionNames().contains(QStringLiteral("Open Dictionary")));
            // Runs the action as a screen reader would, without a click on the link. The count of
            // openings at the end shows that it reached the page's callback.
            action->doAction(QStringLiteral("Open Dictionary"));
        } else if (action) {
            // Other rows may still have an action interface, so only the absence of this one
            // action is checked.
            EXPECT_FALSE(action->actionNames().contains(QStringLiteral("Open Dictionary")));
        }
    }
    EXPECT_EQ(rows, 10 + 8 + 6);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(opened, 1);
}

TEST(CommandsPageView, TheExplanationsFollowTheReadingScale) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    std::unique_ptr<QWidget> page(CommandsPage::make(settings, {}));
    auto* view = dynamic_cast<CommandsPageView*>(page.get());
    // Returns the largest font size among the visible explanations, or 0 when there are none. With
    // 0 on both sides the last check fails, so an empty page cannot pass.
    auto size = [&] {
        double largest = 0;
        for (auto* widget : page->findChildren<QWidget*>("explanation"))
            if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->isVisibleTo(page.get()))
                largest = std::max(largest, block->style().size);
        return largest;
    };
    page->show();
    const double plain = size();
    ViewEnvironment larger;
    larger.readingScale = 1.5;
    view->setEnvironment(larger);
    // The scale is 1.5 but only more than 1.3 is required, which leaves room for rounding: a size
    // of 14 would have to pass 18.2, where 21 is the exact result.
    EXPECT_GT(size(), plain * 1.3);
}

// The phrases of a row that wrap in their 200-point column, at the window's
// default size and with larger text: the dot between two phrases starts
// the next line ("never mind" / "· nevermind"), it never ends one; the
// emoji names likewise.
TEST(CommandsPageView, ALineNeverEndsOnTheDotBetweenTwoPhrases) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    settings.editByVoiceEnabled = true;
    for (const double scale : {1.0, 1.3}) {
        // Each scale gets a page of its own, so no layout from the smaller text is carried over to
        // the larger.
        SCOPED_TRACE("text scale " + std::to_string(scale));
        std::unique_ptr<QWidget> page(CommandsPage::make(settings, [] {}));
        auto* view = dynamic_cast<CommandsPageView*>(page.get());
        ASSERT_NE(view, nullptr);
        ViewEnvironment environment;
        environment.readingScale = scale;
        environment.dynamicTypeScale = scale;
        view->setEnvironment(environment);
        // The emoji names are joined by the same dot, and they have to be open to pass the
        // visibility check below.
        view->setEmojiNamesOpen(true);
        page->resize(890, 1400);
        page->show();
        QApplication::processEvents();
        int wrapped = 0;
        bool sawNeverMind = false;
        for (auto* widget : page->findChildren<QWidget*>()) {
            auto* block = dynamic_cast<TextBlock*>(widget);
            if (!block || !block->text().contains(QChar(0x00B7)) || !block->isVisibleTo(page.get())) continue;
            // The lines are computed for the width the block really has on the page, so they break
            // where the shown text breaks. A text on a single line has no break to check and is
            // skipped.
            const TextBlock::Layout layout = block->layoutFor(block->width());
            if (layout.lines.size() < 2) continue;
            ++wrapped;
            SCOPED_TRACE(block->text().toStdString());
            for (const QString& line : layout.lines)
                EXPECT_FALSE(line.trimmed().endsWith(QChar(0x00B7))) << "ends on the dot: " << line.toStdString();
            if (block->text().startsWith(QStringLiteral("never mind"))) {
                sawNeverMind = true;
                // The dot belongs to the phrase after it, so the first line holds the bare phrase
                // and the second begins with the dot.
                EXPECT_EQ(layout.lines[0], "never mind");
                EXPECT_TRUE(layout.lines[1].startsWith(QChar(0x00B7)));
            }
        }
        // Without enough wrapped texts the checks in the loop would never run and the test would
        // pass without showing anything.
        EXPECT_GT(wrapped, 2) << "no phrases wrapped: the case is not shown";
        // The "never mind" row is required to wrap only at the normal text size. At the larger one
        // its lines are checked if it does.
        if (scale == 1.0) {
            EXPECT_TRUE(sawNeverMind);
        }
    }
}

} // namespace
} // namespace quillotte::testing
