// Dictating into a multi-line Qt field of another program with the whole
// application, the way a user writes: a sentence, Return, the next one.
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/ProgramWindow.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
constexpr unsigned returnKey = 36;

// Through which road the text goes in.
struct Road {
    const char* name;
    const char* strategy;
};

// Shows text with its line breaks as \n.
std::string visible(const std::optional<std::string>& text) {
    std::string shown;
    for (const char c : text.value_or("<nothing>")) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// A recording to dictate, the test desktop, and the app's settings home.
class DictationIntoAnEditor {
protected:
    void prepare(const std::string& name) {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-" + name + "-" + std::to_string(getpid()));
        fs::create_directories(work);
        recording = work / "goforward.wav";
        ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                               (pocketsphinxData / "goforward.raw").string() + " " + recording.string() + " pad 0 1")
                                  .c_str()),
                  0);
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
    }
    void removeWork() {
        std::error_code error;
        if (!work.empty()) fs::remove_all(work, error);
    }

    // A home whose settings hold `values` (JSON members) beside set-up done.
    fs::path home(const std::string& values) {
        const fs::path folder = work / "home";
        fs::create_directories(folder / "config");
        std::ofstream(folder / "config" / "defaults.json")
            << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true})" << values << "}}";
        return folder;
    }

    void dictate(AppProcess& app) {
        const testing::DesktopMicrophone microphone;
        const std::size_t before = app.countInLog("signpost end \"session\"");
        desktop->press(testing::XKeys::rightAlt);
        microphone.queue(recording);
        EXPECT_TRUE(app.waitForLog("capture begins"));
        EXPECT_TRUE(microphone.waitUntilPlayed(recording));
        desktop->release(testing::XKeys::rightAlt);
        EXPECT_TRUE(app.waitForCount("signpost end \"session\"", before + 1));
    }

    fs::path work, recording;
    std::unique_ptr<testing::X11TestDesktop> desktop;
};

class EditorDictation : public ::testing::TestWithParam<Road>, protected DictationIntoAnEditor {
protected:
    void SetUp() override {
        prepare("editor");
        if (IsSkipped() || HasFatalFailure()) return;
        field = testing::FieldWindowProcess::start({"--multiline"});
        ASSERT_TRUE(field);
        ASSERT_TRUE(testing::eventually([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
                   attributes.map_state == IsViewable;
        }));
        desktop->makeFrontmost(field->window());
        ASSERT_TRUE(testing::eventually([&] { return text().has_value(); })) << "the field does not answer";
    }
    void TearDown() override {
        field.reset();
        removeWork();
    }

    // The text as the field itself has it.
    std::optional<std::string> text() {
        const auto state = field->state();
        if (!state) return std::nullopt;
        return state->text;
    }
    ::testing::AssertionResult textBecomes(const std::string& expected) {
        std::optional<std::string> seen;
        if (testing::eventually([&] { return (seen = text()) == expected; }, std::chrono::seconds(30)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the field holds \"" << visible(seen) << "\"";
    }

    std::unique_ptr<testing::FieldWindowProcess> field;
};

// The second sentence goes where the caret is when it lands: on the new
// line that Return opened, not onto the end of the line before.
TEST_P(EditorDictation, ADictationAfterReturnLandsOnTheNewLine) {
    AppProcess::Options options;
    options.home =
        home(std::string(R"(, "dictation.insertion.defaultStrategy": {"string": ")") + GetParam().strategy + "\"}");
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    dictate(*app);
    ASSERT_TRUE(textBecomes("Go forward ten meters."));
    desktop->tap(returnKey);
    ASSERT_TRUE(textBecomes("Go forward ten meters.\n"));
    dictate(*app);
    EXPECT_TRUE(textBecomes("Go forward ten meters.\nGo forward ten meters."));
    EXPECT_EQ(app->terminate(), 0);
}

// clang-format off
const Road roads[] = {
    {"accessibilityWrite", "accessibilityWrite"},
    {"paste",              "paste"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Roads, EditorDictation, ::testing::ValuesIn(roads),
                         [](const auto& info) { return std::string(info.param.name); });

// FeatherPad, a Qt editor with a menu bar. Qt moves the keyboard to the menu
// bar when Alt goes down and up with no other key between; the trigger's
// right Alt must not do that, or Return and the next words go to the menu.
class MenuBarEditorDictation : public ::testing::Test, protected DictationIntoAnEditor {
protected:
    void SetUp() override {
        if (std::system("command -v featherpad >/dev/null") != 0)
            GTEST_SKIP() << "needs featherpad (scripts/install-deps.sh)";
        prepare("featherpad");
        if (IsSkipped() || HasFatalFailure()) return;
        const fs::path config = work / "editor-config";
        fs::create_directories(config);
        editor = testing::ProgramWindow::start(
            desktop->display(), {"env", "XDG_CONFIG_HOME=" + config.string(), "featherpad", "--standalone"},
            "FeatherPad");
        ASSERT_TRUE(editor);
        desktop->makeFrontmost(editor->window());
        tree = std::make_unique<testing::AccessibleTree>(editor->pid());
        ASSERT_TRUE(testing::eventually([&] { return text().has_value(); })) << "the editor does not answer";
    }
    void TearDown() override {
        editor.reset();
        removeWork();
    }

    std::optional<std::string> text() { return tree->text(testing::AccessibleElement::field("").startingWith()); }
    ::testing::AssertionResult textBecomes(const std::string& expected) {
        std::optional<std::string> seen;
        if (testing::eventually([&] { return (seen = text()) == expected; }, std::chrono::seconds(30)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the editor holds \"" << visible(seen) << "\"";
    }

    std::unique_ptr<testing::ProgramWindow> editor;
    std::unique_ptr<testing::AccessibleTree> tree;
};

TEST_F(MenuBarEditorDictation, ReturnAfterADictationStillGoesToTheText) {
    AppProcess::Options options;
    options.home = home("");
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    dictate(*app);
    ASSERT_TRUE(textBecomes("Go forward ten meters."));
    desktop->tap(returnKey);
    ASSERT_TRUE(textBecomes("Go forward ten meters.\n"));
    dictate(*app);
    EXPECT_TRUE(textBecomes("Go forward ten meters.\nGo forward ten meters."));
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
