// The dictionary and snippets panes of the running program, used as a user
// uses them: the panes are opened from the main window's settings, filled in
// with the keyboard, and the next real dictation into another program's
// field shows what was added there. The panes' buttons are pressed through
// the accessibility bus; the text is typed through XTest.
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Input/XTestKeyPoster.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::eventually;
using testing::FieldWindowProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

class PersonalizationPanes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-panes-" + std::to_string(getpid()));
        home = work / "home";
        fs::create_directories(home / "config");
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        // The main window at start, with the settings in it.
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue(std::string("dockWindow"))));
        ASSERT_TRUE(defaults->setValue("dictation.personalization.watchEdits", platform::DefaultsValue(true)));
        recording = work / "goforward.wav";
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + recording.string() +
                                    " pad 0 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        keys = platform::XTestKeyPoster::create();
        ASSERT_TRUE(keys);
        // At debug level the edit watch says when it starts.
        app = AppProcess::start({{}, {{"QUILLOTTE_LOG_LEVEL", "debug"}}, home});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("tap running, trigger"));
        // With the main window open "Ready" is not announced: the model is loaded when the engine says so.
        ASSERT_TRUE(app->waitForLog("DictationTranscriber] prepared, format"));
        ASSERT_TRUE(app->waitForLog("personalization started"));
    }
    void TearDown() override {
        if (app) {
            EXPECT_EQ(app->terminate(), 0);
        }
        std::error_code error;
        fs::remove_all(work, error);
    }

    // The program's widgets on the accessibility bus.
    testing::AccessibleTree tree() const { return testing::AccessibleTree(app->pid()); }

    // Opens a personalization pane (its title: "Dictionary", "Snippets") as a
    // user does today: Settings… in the main window's sidebar, then the
    // pane's row in the sidebar of the settings, which the main window shows
    // as a sheet. The one place that knows the way.
    ::testing::AssertionResult openPane(const std::string& title) {
        const auto click = [&](const testing::ScreenBox& box) {
            testing::movePointer(desktop->display(), box.x + box.width / 2, box.y + box.height / 2);
            XTestFakeButtonEvent(desktop->display(), 1, True, CurrentTime);
            XTestFakeButtonEvent(desktop->display(), 1, False, CurrentTime);
            XFlush(desktop->display());
        };
        if (!tree().screenBox("Settings panes")) {
            std::optional<testing::ScreenBox> settings;
            if (!eventually([&] { return (settings = tree().screenBox("Settings\u2026")).has_value(); }))
                return ::testing::AssertionFailure() << "no Settings\u2026 in the main window";
            click(*settings);
        }
        std::optional<testing::ScreenBox> row;
        if (!eventually([&] { return (row = tree().screenBox(title)).has_value(); }))
            return ::testing::AssertionFailure() << "no " << title << " row in the settings";
        click(*row);
        // Both panes open with their Add button.
        if (!eventually([&] { return tree().has(testing::AccessibleElement::button("Add")); }))
            return ::testing::AssertionFailure() << "the settings did not show " << title;
        return ::testing::AssertionSuccess();
    }

    // The window of the program titled `title`, given the keyboard.
    ::testing::AssertionResult focusWindow(const std::string& title) {
        std::optional<testing::ShellWindow> found;
        const bool shown = eventually([&] {
            for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
                if (w.isViewable && w.name == title) found = w;
            return found.has_value();
        });
        if (!shown) return ::testing::AssertionFailure() << "no window " << title;
        desktop->focusWithoutActiveWindowProperty(found->id);
        return ::testing::AssertionSuccess();
    }

    // The sheet titled `title` went: what it held was saved.
    bool closed(const std::string& title) {
        return eventually([&] {
            for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
                if (w.isViewable && w.name == title) return false;
            return true;
        });
    }

    // Types `text` into the field named `name` of the focused window, titled
    // `window` (the settings' sidebar has a "Trigger" of its own, and a
    // field's label may carry its name too).
    ::testing::AssertionResult fill(const std::string& window, const std::string& name, const std::string& text) {
        const auto field = [&] { return testing::AccessibleElement::field(name, window); };
        if (!eventually([&] { return tree().focus(field()); }))
            return ::testing::AssertionFailure() << "no field " << name << " in " << window;
        if (!keys->typeText(text)) return ::testing::AssertionFailure() << "could not type " << text;
        std::optional<std::string> now;
        if (!eventually([&] { return (now = tree().text(field())) == text; }))
            return ::testing::AssertionFailure() << name << " holds \"" << now.value_or("<nothing>") << "\"";
        return ::testing::AssertionSuccess();
    }

    // One dictation of the recording into a new field of another program;
    // the field afterwards.
    std::unique_ptr<FieldWindowProcess> dictate(const std::string& expected) {
        auto field = FieldWindowProcess::start({"--text", "", "--second-field"}, testing::FieldToolkit::qt);
        if (!field) return nullptr;
        EXPECT_TRUE(eventually([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(desktop->display(), field->window(), &a) && a.map_state == IsViewable;
        }));
        desktop->makeFrontmost(field->window());
        const std::size_t idleBefore = app->countInLog("pill state idle");
        const std::size_t startedBefore = app->countInLog("session started, head covered");
        const testing::DesktopMicrophone microphone;
        desktop->press(testing::XKeys::rightAlt);
        // The microphone is closed between dictations: the user speaks once
        // the capture runs, and a slow opening (under the sanitizers) must
        // not cut the first word off.
        EXPECT_TRUE(eventually([&] { return app->countInLog("session started, head covered") > startedBefore; }))
            << app->log();
        microphone.queue(recording);
        EXPECT_TRUE(microphone.waitUntilPlayed(recording));
        desktop->release(testing::XKeys::rightAlt);
        std::optional<testing::FieldState> state;
        EXPECT_TRUE(eventually([&] {
            state = field->state();
            return state && state->text == expected;
        }, std::chrono::seconds(30)))
            << "the field holds \"" << (state ? state->text : "<nothing>") << "\"\n"
            << app->log();
        // The session is over (the pill gone) before the trigger is pressed again.
        EXPECT_TRUE(eventually([&] { return app->countInLog("pill state idle") > idleBefore; }));
        return field;
    }

    fs::path work, home, recording;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<platform::XTestKeyPoster> keys;
    std::unique_ptr<AppProcess> app;
};

TEST_F(PersonalizationPanes, ATermASnippetAndAnAcceptedCorrectionReachTheNextDictations) {
    // The user fixes a word of a dictation by hand and moves on; a second
    // time, after a term with a replacement was added in the dictionary
    // pane, which that dictation shows. The edit observer then proposes the
    // correction, and the user activates it in the pane.
    std::vector<std::unique_ptr<FieldWindowProcess>> fields;
    auto dictateAndFix = [&](const std::string& heard) {
        fields.push_back(dictate(heard + " meters."));
        FieldWindowProcess* corrected = fields.back().get();
        if (::testing::Test::HasFailure()) return;
        const std::size_t round = fields.size();
        ASSERT_TRUE(eventually([&] { return app->countInLog("edit watch started") >= round; })) << app->log();
        const auto backspace = keys->keyCode(platform::NamedKey::backspace);
        ASSERT_TRUE(backspace);
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(keys->post(*backspace, true));
            ASSERT_TRUE(keys->post(*backspace, false));
        }
        ASSERT_TRUE(keys->typeText("metres."));
        ASSERT_TRUE(eventually([&] {
            auto state = corrected->state();
            return state && state->text == heard + " metres.";
        })) << "the keys did not reach the field";
        ASSERT_TRUE(keys->typeText("\t")); // on to the next field: the watch ends
        ASSERT_TRUE(eventually([&] { return app->countInLog("corrections learned candidates=1") >= round; }))
            << app->log();
    };
    dictateAndFix("Go forward ten");
    if (HasFailure()) return;

    ASSERT_TRUE(openPane("Dictionary"));
    ASSERT_TRUE(eventually([&] { return tree().press(testing::AccessibleElement::button("Add")); }));
    ASSERT_TRUE(focusWindow("Add a term"));
    ASSERT_TRUE(fill("Add a term", "Term", "forward"));
    ASSERT_TRUE(fill("Add a term", "Replace with (optional)", "onward"));
    ASSERT_TRUE(tree().press(testing::AccessibleElement::button("Save", "Add a term")));
    ASSERT_TRUE(closed("Add a term")) << "the term was not saved";
    // Done puts the settings away; opened again, the pane reads what was learned since.
    ASSERT_TRUE(tree().press(testing::AccessibleElement::button("Done")));
    ASSERT_TRUE(eventually([&] { return !tree().screenBox("Settings panes"); }));
    dictateAndFix("Go onward ten");
    if (HasFailure()) return;

    ASSERT_TRUE(openPane("Dictionary"));
    // A learned rule is read as one element that offers its buttons as its actions.
    ASSERT_TRUE(eventually([&] { return tree().perform("Activate"); })) << "no correction to activate";
    // Active, the correction leaves the suggestions.
    ASSERT_TRUE(eventually([&] { return !tree().offers("Activate"); })) << "the correction did not become active";
    dictate("Go onward ten metres.");
    if (HasFailure()) return;

    // A snippet, whose trigger is said.
    ASSERT_TRUE(openPane("Snippets"));
    ASSERT_TRUE(eventually([&] { return tree().press(testing::AccessibleElement::button("Add")); }));
    ASSERT_TRUE(focusWindow("Add a snippet"));
    ASSERT_TRUE(fill("Add a snippet", "Trigger", "ten metres"));
    ASSERT_TRUE(fill("Add a snippet", "Expansion", "a short walk"));
    ASSERT_TRUE(tree().press(testing::AccessibleElement::button("Save", "Add a snippet")));
    ASSERT_TRUE(closed("Add a snippet")) << "the snippet was not saved";
    dictate("Go onward a short walk.");
}

} // namespace
} // namespace quillotte
