// Dictating into a real Qt text editor, FeatherPad, with the whole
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

// Where the text goes: FeatherPad, or the project's own multi-line Qt field;
// through which road the text goes in.
struct Road {
    const char* name;
    bool featherPad;
    const char* strategy;
};

class EditorDictation : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        if (GetParam().featherPad && std::system("command -v featherpad >/dev/null") != 0)
            GTEST_SKIP() << "needs featherpad (scripts/install-deps.sh)";
        work = fs::temp_directory_path() / ("quillotte-editor-" + std::to_string(getpid()));
        fs::create_directories(work);
        recording = work / "goforward.wav";
        ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                               (pocketsphinxData / "goforward.raw").string() + " " + recording.string() + " pad 0 1")
                                  .c_str()),
                  0);
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        unsigned long window = 0;
        if (GetParam().featherPad) {
            // A window of its own, not one of an editor already running.
            editor = testing::ProgramWindow::start(desktop->display(), {"featherpad", "--standalone"}, "FeatherPad");
            ASSERT_TRUE(editor);
            window = editor->window();
        } else {
            field = testing::FieldWindowProcess::start({"--multiline"});
            ASSERT_TRUE(field);
            ASSERT_TRUE(testing::eventually([&] {
                XWindowAttributes attributes{};
                return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
                       attributes.map_state == IsViewable;
            }));
            window = field->window();
        }
        desktop->makeFrontmost(window);
        ASSERT_TRUE(testing::eventually([&] { return text().has_value(); })) << "the editor's text is not on the bus";
    }
    void TearDown() override {
        editor.reset();
        field.reset();
        std::error_code error;
        fs::remove_all(work, error);
    }

    // The editor's text as the editor itself has it.
    std::optional<std::string> text() {
        if (field) {
            const auto state = field->state();
            if (!state) return std::nullopt;
            return state->text;
        }
        return testing::AccessibleTree(editor->pid()).text(testing::AccessibleElement::field(""));
    }
    ::testing::AssertionResult textBecomes(const std::string& expected) {
        std::optional<std::string> seen;
        if (testing::eventually([&] { return (seen = text()) == expected; }, std::chrono::seconds(30)))
            return ::testing::AssertionSuccess();
        std::string shown;
        for (const char c : seen.value_or("<nothing>")) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
        return ::testing::AssertionFailure() << "the editor holds \"" << shown << "\"";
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
    std::unique_ptr<testing::ProgramWindow> editor;
    std::unique_ptr<testing::FieldWindowProcess> field;
};

// The second sentence goes where the caret is when it lands: on the new
// line that Return opened, not onto the end of the line before.
TEST_P(EditorDictation, ADictationAfterReturnLandsOnTheNewLine) {
    AppProcess::Options options;
    const fs::path home = work / "home";
    fs::create_directories(home / "config");
    std::ofstream(home / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}, )"
        << R"("dictation.insertion.defaultStrategy": {"string": ")" << GetParam().strategy << "\"}}}";
    options.home = home;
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
    {"qtFieldAccessibility", false, "accessibilityWrite"},
    {"qtFieldPaste",         false, "paste"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Editors, EditorDictation, ::testing::ValuesIn(roads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillotte
