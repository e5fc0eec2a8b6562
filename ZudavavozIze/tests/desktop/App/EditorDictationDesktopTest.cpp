// Dictating into a multi-line Qt field of another program with the whole
// application, the way a user writes: a sentence, Return, the next one.
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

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

class EditorDictation : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-editor-" + std::to_string(getpid()));
        fs::create_directories(work);
        recording = work / "goforward.wav";
        ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                               (pocketsphinxData / "goforward.raw").string() + " " + recording.string() + " pad 0 1")
                                  .c_str()),
                  0);
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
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
        std::error_code error;
        fs::remove_all(work, error);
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
        std::string shown;
        for (const char c : seen.value_or("<nothing>")) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
        return ::testing::AssertionFailure() << "the field holds \"" << shown << "\"";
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
    {"accessibilityWrite", "accessibilityWrite"},
    {"paste",              "paste"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Roads, EditorDictation, ::testing::ValuesIn(roads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillotte
