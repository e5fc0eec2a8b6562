// The one registry of main-window pages and settings panes: both places
// side by side, and a pane beyond the built-in ones reaching the settings
// sidebar from its entry alone.
#include "ZudavavozIze/Views/ViewRegistry.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Shell/SidebarRowLabel.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindow.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace quillotte::testing {
namespace {

using testing::ensureApplication;

// The text doubles as the object name, so a test can tell which maker ran by reading objectName().
// The label has no parent, so whoever receives it must own it; the tests below do so with
// unique_ptr.
QWidget* labelled(const char* text) {
    auto* widget = new QLabel(QString::fromLatin1(text));
    widget->setObjectName(QString::fromLatin1(text));
    return widget;
}

TEST(ViewRegistry, PagesAndPanesShareOneTableWithoutMeetingInIt) {
    ensureApplication();
    ViewRegistry registry;
    registry.add(MainWindowItem::commands, [] { return labelled("page"); });
    // The same key as the page above, entered for a pane this time. keys() without an argument
    // lists panes only, so it gives "commands" and "dictionary", while the mainWindow place gives
    // "commands" alone.
    registry.add("commands", "Commands pane", [] { return labelled("pane"); });
    registry.add("dictionary", "Dictionary", [] { return labelled("dictionary"); });
    EXPECT_TRUE(registry.has(MainWindowItem::commands));
    EXPECT_FALSE(registry.has(MainWindowItem::home));
    EXPECT_EQ(registry.keys(), (std::vector<std::string>{"commands", "dictionary"}));
    EXPECT_EQ(registry.keys(ViewSlot::Place::mainWindow), std::vector<std::string>{"commands"});
    std::unique_ptr<QWidget> page(registry.make(MainWindowItem::commands));
    std::unique_ptr<QWidget> pane(registry.build("commands"));
    EXPECT_EQ(page->objectName(), "page");
    EXPECT_EQ(pane->objectName(), "pane");
    // A later entry replaces the maker and keeps its place.
    registry.add("commands", "Commands", [] { return labelled("again"); });
    EXPECT_EQ(registry.keys().front(), "commands");
    EXPECT_EQ(registry.title("commands"), "Commands");
    registry.remove("commands");
    // Removing by plain key takes out the pane only: build then returns null, while the page under
    // the same key stays.
    EXPECT_EQ(registry.build("commands"), nullptr);
    EXPECT_TRUE(registry.has(MainWindowItem::commands));
}

TEST(ViewRegistry, APaneBuilderAssignedByNameIsCalledForEveryViewAndReplacedByTheNextAssignment) {
    ensureApplication();
    ViewRegistry registry;
    EXPECT_EQ(registry.view("snippets"), nullptr);
    int calls = 0;
    registry.builders["snippets"] = [&calls] {
        ++calls;
        return labelled("first");
    };
    std::unique_ptr<QWidget> one(registry.view("snippets"));
    std::unique_ptr<QWidget> two(registry.view("snippets"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // A view is built anew on each request, not cached: two requests give two widgets and raise
    // the count to 2.
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(calls, 2);
    // Assigning a builder is enough for the key to be listed, even though no title was given.
    EXPECT_EQ(registry.keys(), std::vector<std::string>{"snippets"});
    registry.builders["snippets"] = [] { return labelled("second"); };
    std::unique_ptr<QWidget> replaced(registry.view("snippets"));
    EXPECT_EQ(replaced->objectName(), "second");
    // Still 2: the new assignment dropped the counting builder, so the third request never reached
    // it.
    EXPECT_EQ(calls, 2);
    // A pane entered with a title keeps its builder in the same table.
    registry.add("dictionary", "Dictionary", [] { return labelled("dictionary"); });
    ASSERT_TRUE(registry.builders.contains("dictionary"));
    std::unique_ptr<QWidget> dictionary(registry.builders.at("dictionary")());
    EXPECT_EQ(dictionary->objectName(), "dictionary");
    EXPECT_EQ(registry.view("general"), nullptr);
}

TEST(ViewRegistry, APaneRegisteredWithASidebarPlaceIsListedShownAndRemembered) {
    ensureApplication();
    AppSettings settings(SettingsStore::inMemory());
    // The windows below are handed no registry, so the entry goes into the shared one. It must be
    // there before the first window is built, and it is removed at the end so that later tests do
    // not meet it.
    ViewRegistry::shared().add(ViewSlot::pane("extraTestPane"),
                               {"Extra", [] { return labelled("extraBody"); },
                                ViewRegistry::SidebarPlace{"gearshape", "Something more.", "theApp"}});
    {
        SettingsWindow window(settings, SettingsWindowModel::Presentation::window, {}, {});
        window.show();
        // The sidebar row carries the pane's key as its object name. Calling its onChoose stands
        // in for a click.
        auto* row = window.findChild<SidebarRowLabel*>("extraTestPane");
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->onChoose);
        row->onChoose();
        ASSERT_NE(window.currentPane(), nullptr);
        EXPECT_EQ(window.currentPane()->objectName(), "extraBody");
        EXPECT_EQ(settings.lastSettingsPane.get(), "extraTestPane");
        // The built-in panes are still chosen the usual way.
        window.select(SettingsPane::sounds);
        EXPECT_EQ(settings.lastSettingsPane.get(), "sounds");
        // "sounds" was stored last, so the row is chosen again to make "extraTestPane" the
        // remembered pane before this window goes.
        row->onChoose();
    }
    // The first window ended with its scope, so settings is the only link between the two. Nothing
    // is chosen here; the body shown can come only from the stored key.
    SettingsWindow reopened(settings, SettingsWindowModel::Presentation::window, {}, {});
    reopened.show();
    EXPECT_EQ(reopened.currentPane()->objectName(), "extraBody");
    ViewRegistry::shared().remove("extraTestPane");
    // Widgets given to deleteLater wait for an event loop, and this test runs none. Sending the
    // deferred deletes by hand carries them out before the test ends.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace quillotte::testing
