// The Clean-up pane's per-app section drawn offscreen over a real
// personalization store: its menus change the store and the next
// dictation's kind. With QUILLOTTE_SCREENSHOT_DIR set, the render is kept
// as the screenshot in docs/.
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationData/tests/support/PersonalizationFixture.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/AppToneSection.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Session/PersonalizationAdapter.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/AppStyleOverrideEditor.h"
#include "ZudavavozIze/SettingsWindow/CleanupPane.h"
#include "ZudavavozIze/tests/support/LeftButton.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte::testing {
namespace {

using testing::ensureApplication;

// Builds the whole pane, works its menus and buttons as a user would, and reads the outcome from
// the section's content and from a session adapter over the same store. A click or menu choice
// starts asynchronous work, so settle() has to run before a result is checked; leaving it out is
// how one test keeps a change pending. Rows are drawn anew after a change, so buttons are fetched
// again by index instead of being kept.
class CleanupPerAppSectionTest : public PersonalizationTest {
protected:
    // The pane gets a plain pointer to these settings. As a fixture member they outlive a pane
    // that is local to a test.
    AppSettings settings{SettingsStore::inMemory()};
    PersonalizationAdapter session{store, scheduler.wallClock()};

    // Qt needs an application object before the first widget is created.
    void SetUp() override { ensureApplication(); }
    // Scheduler work can post Qt events and those can queue more scheduler work, so the two are
    // drained in turn, four times over. A longer chain would need more rounds.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            scheduler.runUntilIdle();
            // processEvents() does not deliver deferred deletions, so without this line widgets
            // released with deleteLater() would linger beside their replacements.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }
    // Passing null builds the pane without a personalization store. The availability service is
    // left unset here, so a test that needs it builds its own pane.
    std::unique_ptr<CleanupPane> pane(std::shared_ptr<PersonalizationStore> personalization) {
        CleanupPane::Services s;
        s.settings = &settings;
        s.main = &scheduler.main();
        s.personalization = std::move(personalization);
        s.clock = &scheduler.wallClock();
        auto made = std::make_unique<CleanupPane>(std::move(s));
        made->resize(700, 1100);
        made->show();
        settle();
        return made;
    }
    // Triggers the action directly, so no popup has to open. The function returns void because
    // ASSERT_NE and FAIL need that, and they leave this helper alone: the calling test carries on
    // after a failure.
    static void choose(QToolButton* button, const QString& title) {
        ASSERT_NE(button, nullptr);
        for (QAction* action : button->menu()->actions())
            if (action->text() == title) return action->trigger();
        FAIL() << "no menu item " << title.toStdString();
    }
    std::vector<std::string> names(const CleanupPane& p) const {
        std::vector<std::string> all;
        for (const auto& row : p.perAppSection()->content().rows) all.push_back(row.name + " / " + row.toneName);
        return all;
    }
};

TEST_F(CleanupPerAppSectionTest, TheMenusChangeTheStoreAndTheNextDictation) {
    // The records are saved before the pane is built, so its first load finds them. The third has
    // no tone and must stay out of the rows, yet its blocking flag is checked again at the end.
    ASSERT_TRUE(
        run(store->saveAppStyleOverride("com.tinyspeck.slackmacgap", AppCategory::personalChat, true, false, Date{1})));
    ASSERT_TRUE(run(store->saveAppStyleOverride("com.apple.mail", AppCategory::prose, true, false, Date{1})));
    ASSERT_TRUE(run(store->saveAppStyleOverride("org.keepassxc.KeePassXC", std::nullopt, true, true, Date{1})));
    auto p = pane(store);
    EXPECT_EQ(names(*p), (std::vector<std::string>{"Mail / Documents", "Slack / Personal messages"}));
    EXPECT_EQ(p->perAppSection()->changeButton(1)->accessibleName(), "Change tone for slack");
    EXPECT_EQ(p->perAppSection()->removeButton(0)->accessibleName(), "Remove the override for Mail");
    // Each row is one element, named by its application, that holds its two controls.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(
        p->perAppSection()->findChild<QWidget*>(QStringLiteral("appTone:com.apple.mail")));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::Grouping);
    EXPECT_EQ(row->text(QAccessible::Name), "Mail");
    QAccessibleInterface* remove = QAccessible::queryAccessibleInterface(p->perAppSection()->removeButton(0));
    ASSERT_TRUE(remove && remove->parent());
    // Compares the underlying widgets, which shows that the parent is this very row and not just
    // another grouping.
    EXPECT_EQ(remove->parent()->object(), row->object()) << "its remove button is read inside it";
    // Both menus are in the small control size.
    EXPECT_TRUE(ControlSize::isSmall(*p->perAppSection()->changeButton(0)));
    EXPECT_TRUE(ControlSize::isSmall(*p->perAppSection()->addButton()));
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        p->grab().save(QString::fromUtf8(dir) + "/settings-cleanup-per-app.png");

    // Rows go by identifier, not name: com.apple.mail is 0 and com.tinyspeck.slackmacgap is 1.
    choose(p->perAppSection()->changeButton(1), "Work messages");
    settle();
    EXPECT_EQ(names(*p), (std::vector<std::string>{"Mail / Documents", "Slack / Work messages"}));
    // The tone was saved under com.tinyspeck.slackmacgap and is asked for under another id of
    // Slack, so the lookup has to match the application and not the bare string.
    EXPECT_EQ(run(session.appCategory("com.slack.Slack")), AppCategory::workChat);

    p->perAppSection()->removeButton(0)->click();
    settle();
    EXPECT_EQ(names(*p), (std::vector<std::string>{"Slack / Work messages"}));
    // Mail's own tone was prose, so email shows that the catalogue's kind is back.
    EXPECT_EQ(run(session.appCategory("com.apple.mail")), AppCategory::email);

    // A newly added app starts with the catalogue's kind for it.
    choose(p->perAppSection()->addButton(), "Visual Studio Code");
    settle();
    // The new row lands first because com.microsoft.VSCode sorts before com.tinyspeck.slackmacgap.
    EXPECT_EQ(names(*p), (std::vector<std::string>{"Visual Studio Code / Code and terminal", "Slack / Work messages"}));
    EXPECT_TRUE(run(session.blocksInsertion("org.keepassxc.KeePassXC")));
}

// The rows are drawn anew when a change comes back from the store, and the
// user may be pressing another row's button by then: the redraw waits, and
// the click goes to the app it was on, wherever the change moved its row.
TEST_F(CleanupPerAppSectionTest, AChangeThatComesBackWhileAButtonIsDownKeepsItsClick) {
    ASSERT_TRUE(
        run(store->saveAppStyleOverride("com.tinyspeck.slackmacgap", AppCategory::personalChat, true, false, Date{1})));
    ASSERT_TRUE(run(store->saveAppStyleOverride("com.apple.mail", AppCategory::prose, true, false, Date{1})));
    auto p = pane(store);
    // There is deliberately no settle() after this choice: the change must still be under way when
    // the button goes down.
    choose(p->perAppSection()->addButton(), "Visual Studio Code");
    // With two rows drawn, index 1 is Slack. QPointer turns null if the button is deleted, so a
    // redraw that comes too early shows up as a failed check and not as a dangling pointer.
    QPointer<QToolButton> removeSlack = p->perAppSection()->removeButton(1);
    sendLeftButton(removeSlack, QEvent::MouseButtonPress);
    settle();
    ASSERT_TRUE(removeSlack && removeSlack->isVisibleTo(p.get())) << "drawn anew under the pressed button";
    // The content already has three rows while the pressed button is still the old widget.
    ASSERT_EQ(names(*p), (std::vector<std::string>{"Mail / Documents", "Visual Studio Code / Code and terminal",
                                                   "Slack / Personal messages"}));
    // Slack has moved from index 1 to 2, and Visual Studio Code now holds 1. A click tied to the
    // old index would remove the wrong app; the final list shows it followed the application.
    sendLeftButton(removeSlack, QEvent::MouseButtonRelease);
    settle();
    EXPECT_EQ(names(*p), (std::vector<std::string>{"Mail / Documents", "Visual Studio Code / Code and terminal"}));
}

// The pane asks the language model first and only then reads the tones.
TEST_F(CleanupPerAppSectionTest, TheTonesAreReadOnceTheModelHasAnswered) {
    ASSERT_TRUE(run(store->saveAppStyleOverride("com.apple.mail", AppCategory::prose, true, false, Date{1})));
    CleanupPane::Services s;
    s.settings = &settings;
    s.main = &scheduler.main();
    s.personalization = store;
    s.clock = &scheduler.wallClock();
    s.availability = [this]() -> Task<CleanupEngineAvailability> {
        // Holds the answer back until the test moves the clock on by a second, which makes the
        // state before the answer observable.
        auto slept = co_await sleep(scheduler.continuousClock(), seconds(1));
        (void)slept;
        co_return CleanupEngineAvailability::available();
    };
    CleanupPane p(std::move(s));
    settle();
    EXPECT_TRUE(names(p).empty()) << "read before the model answered";
    // The editor has no store until the model has answered, so it has nothing to read tones from.
    EXPECT_EQ(p.overrides().store, nullptr);
    // Advancing makes the sleep due; the settle() after it lets the answer, the reading of the
    // tones and the redraw run.
    scheduler.advance(seconds(1));
    settle();
    EXPECT_EQ(names(p), (std::vector<std::string>{"Mail / Documents"}));
}

TEST_F(CleanupPerAppSectionTest, WithoutAStoreTheSectionSaysNoAppHasATone) {
    auto p = pane(nullptr);
    bool note = false;
    // The visibility test matters as much as the text: a note that exists but is hidden must not
    // count.
    for (auto* widget : p->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget))
            note |= block->isVisibleTo(p.get()) && block->text() == QStringLiteral("No app has its own tone yet.");
    EXPECT_TRUE(note);
    // The menu offers the same 34 apps as the editor does without a store, with no separators or
    // other extra items.
    EXPECT_EQ(p->perAppSection()->addButton()->menu()->actions().size(), 34);
    // The item can still be chosen, but with no store to write to the list must stay empty.
    choose(p->perAppSection()->addButton(), "Mail");
    settle();
    EXPECT_TRUE(p->perAppSection()->content().rows.empty());
}

} // namespace
} // namespace quillotte::testing
