// The whole application on the Wayland test desktop, with nothing faked but
// the desktop's portal: a Qt or GTK field of another program runs as a
// native Wayland client and has the focus, the trigger is the shortcut of
// the stand-in global shortcuts portal, held while the test microphone plays
// a real recording, and the cleaned text ends up in the field, through
// accessibility (the Wayland default), through the compositor's virtual
// keyboard and through paste.
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/WaylandDictationRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <functional>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;

// A screenshot of the output (grim, through the compositor's screen copy)
// as 8-bit RGB rows; empty when it cannot be taken.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3]; }
};

Screenshot screenshot(const fs::path& file) {
    Screenshot shot;
    if (std::system(("grim -t ppm " + file.string()).c_str()) != 0) return shot;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> shot.width >> shot.height >> max;
    in.get();
    if (magic != "P6" || max != 255 || shot.width <= 0 || shot.height <= 0) return {};
    shot.rgb.resize(std::size_t(shot.width) * std::size_t(shot.height) * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
    if (!in) return {};
    return shot;
}

// The box of the pixels that differ between two screenshots in their
// bottom quarter (away from the field and its blinking caret).
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

Box changed(const Screenshot& before, const Screenshot& after) {
    Box box{after.width, after.height, -1, -1};
    for (int y = after.height * 3 / 4; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (std::memcmp(before.at(x, y), after.at(x, y), 3) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}
using testing::FieldToolkit;
using testing::FieldWindowProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

class WaylandDictation : public ::testing::TestWithParam<FieldToolkit> {
protected:
    void SetUp() override {
        QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-wayland-e2e-" + std::to_string(getpid()));
        fs::create_directories(work);
        // The desktop user's keyboard: with none on the seat, GTK never
        // takes the focus.
        wayland = platform::WaylandConnection::open();
        ASSERT_TRUE(wayland);
        userKeyboard = platform::VirtualKeyboardKeyPoster::create(wayland);
        ASSERT_TRUE(userKeyboard);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(work, error);
    }

    std::optional<fs::path> goForward() { return testing::WaylandDictationRig::goForward(work); }

    std::unique_ptr<FieldWindowProcess> focusedField(FieldToolkit toolkit,
                                                     const std::vector<std::string>& arguments = {"--text", ""}) {
        return testing::WaylandDictationRig::focusedField(toolkit, arguments);
    }

    std::string dictate(AppProcess& app, testing::ShortcutsPortalProcess& portal, FieldWindowProcess& field,
                        const fs::path& recording, const std::string& expected) {
        return testing::WaylandDictationRig::dictate(app, portal, field, recording, expected);
    }

    fs::path homeWithStrategy(const char* strategy) {
        return testing::WaylandDictationRig::homeWithStrategy(work, strategy);
    }

    // The whole road with the given strategy chosen (none: the session's
    // default); `whileRunning` runs after it, before the application ends.
    // The log of the run.
    std::string dictateWith(const char* strategy, const std::function<void()>& whileRunning = {}) {
        const auto recording = goForward();
        EXPECT_TRUE(recording);
        auto portal = testing::ShortcutsPortalProcess::start();
        EXPECT_TRUE(portal);
        auto field = focusedField(GetParam());
        EXPECT_TRUE(field);
        if (!recording || !portal || !field) return {};

        AppProcess::Options options;
        options.home = homeWithStrategy(strategy);
        auto app = AppProcess::start(options);
        EXPECT_TRUE(app);
        if (!app) return {};
        EXPECT_TRUE(app->waitForLog("desktop session: wayland"));
        EXPECT_TRUE(app->waitForLog("tap running, trigger"));
        EXPECT_TRUE(portal->waitUntilBound());
        EXPECT_TRUE(app->waitForLog("the desktop's global shortcut \"dictate\" is bound"));
        EXPECT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

        EXPECT_EQ(dictate(*app, *portal, *field, *recording, "Go forward ten meters."), "Go forward ten meters.");
        EXPECT_TRUE(app->waitForLog("pill state done"));
        if (whileRunning) whileRunning();
        const std::string log = app->log();
        EXPECT_EQ(app->terminate(), 0);
        return log;
    }

    fs::path work;
    std::shared_ptr<platform::WaylandConnection> wayland;
    std::shared_ptr<platform::VirtualKeyboardKeyPoster> userKeyboard;
};

TEST_P(WaylandDictation, HoldingThePortalsShortcutWhileSpeakingWritesTheTextIntoTheFieldThroughAccessibility) {
    const std::string log = dictateWith(nullptr);
    for (const char* stage : {"signpost begin \"listening\"", "signpost begin \"transcribing\"",
                              "signpost begin \"inserting\""})
        EXPECT_NE(log.find(stage), std::string::npos) << stage;
    EXPECT_EQ(log.find("skipping accessibilityWrite"), std::string::npos) << log;
    EXPECT_NE(log.find("the application in front is read from the accessibility bus"), std::string::npos) << log;
    // The history row names the field's application, as the accessibility
    // bus does: the program's name.
    auto store = SqliteDatabase::open((work / "home" / "data" / "Store" / "Synced.sqlite").string(),
                                      SqliteDatabase::Mode::readOnly);
    ASSERT_TRUE(store);
    auto rows = store->prepare(R"(SELECT "targetBundleIdentifier" FROM "Dictation")");
    ASSERT_TRUE(rows);
    const auto row = rows->step();
    ASSERT_TRUE(row && *row);
    EXPECT_EQ(rows->columnText(0),
              GetParam() == FieldToolkit::qt ? "quillotte-test-field-window" : "quillotte-test-gtk-field-window");
}

TEST_P(WaylandDictation, TheTypedRoadTypesThroughTheVirtualKeyboard) {
    const std::string log = dictateWith("typedUnicode");
    EXPECT_EQ(log.find("skipping typedUnicode"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
    EXPECT_EQ(log.find("typedUnicode failed"), std::string::npos) << log;
}

// A modifier the user holds on the keyboard (here Control, until the text
// is in) does not turn the typed text into shortcuts: the compositor keeps
// the virtual keyboard's modifiers apart from those of the user's keyboard.
TEST_P(WaylandDictation, TextTypedWhileTheUserHoldsAModifierLandsWhole) {
    const auto control = userKeyboard->keyCode(platform::NamedKey::leftControl);
    ASSERT_TRUE(control);
    ASSERT_TRUE(userKeyboard->post(*control, true));
    const std::string log = dictateWith("typedUnicode");
    EXPECT_TRUE(userKeyboard->post(*control, false));
    EXPECT_EQ(log.find("typedUnicode failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
}

// Paste as on X11: the text goes on the clipboard, Ctrl+V goes to the
// field through the virtual keyboard, and what the clipboard held before
// comes back after.
TEST_P(WaylandDictation, ThePasteRoadPastesThroughTheDataControlClipboardAndPutsTheOldContentBack) {
    ASSERT_EQ(std::system("wl-copy 'what the user had copied' >/dev/null 2>&1"), 0);
    std::string clipboard;
    // While the application runs: it holds the restored content now.
    const std::string log = dictateWith("paste", [&] {
        EXPECT_TRUE(testing::eventually([&] {
            FILE* pipe = ::popen("wl-paste --no-newline", "r");
            if (!pipe) return false;
            char buffer[256] = {};
            const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
            ::pclose(pipe);
            clipboard.assign(buffer, n);
            return clipboard == "what the user had copied";
        })) << "the clipboard holds \"" << clipboard << "\"";
    });
    EXPECT_EQ(log.find("skipping paste"), std::string::npos) << log;
    EXPECT_EQ(log.find("paste failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("fell back to copy only"), std::string::npos) << log;
}

// The pill on a layer-shell surface: it shows at the bottom centre of the
// output while the trigger is held, the field keeps the keyboard focus all
// along (the text lands in it), and it goes after the dictation.
TEST_P(WaylandDictation, ThePillShowsAtTheBottomCentreOnALayerSurfaceWithoutTakingTheFocus) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    auto field = focusedField(GetParam());
    ASSERT_TRUE(field);
    // The screen before the application: the field's window fills it.
    const Screenshot before = screenshot(work / "before.ppm");
    ASSERT_GT(before.width, 0) << "grim could not take a screenshot";
    AppProcess::Options options;
    options.home = homeWithStrategy("typedUnicode");
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("the pill is a layer-shell surface of the compositor"));
    ASSERT_TRUE(portal->waitUntilBound());
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    const testing::DesktopMicrophone microphone;
    ASSERT_TRUE(portal->press());
    microphone.queue(*recording);
    ASSERT_TRUE(app->waitForLog("pill shown, panel on screen true"));
    Box box;
    EXPECT_TRUE(testing::eventually([&] {
        const Screenshot during = screenshot(work / "during.ppm");
        if (during.width != before.width || during.height != before.height) return false;
        box = changed(before, during);
        return !box.empty();
    })) << "nothing of the pill on the screen";
    if (!box.empty()) {
        // What is drawn is not symmetric at every moment of the capsule's
        // animation; a pill anchored anywhere else would be hundreds of
        // pixels off.
        EXPECT_NEAR((box.left + box.right) / 2.0, before.width / 2.0, 24.0);
        EXPECT_GT(box.bottom, before.height - 120);
    }
    ASSERT_TRUE(microphone.waitUntilPlayed(*recording));
    ASSERT_TRUE(portal->release());
    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually(
        [&] {
            state = field->state();
            return state && state->text == "Go forward ten meters.";
        },
        std::chrono::seconds(30)))
        << "the field holds \"" << (state ? state->text : "<nothing>") << "\"";
    EXPECT_EQ(app->terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, WaylandDictation, ::testing::Values(FieldToolkit::qt, FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

// The windows sway shows: the title of the one with the keyboard focus, and
// how many are the application's own.
struct SwayWindows {
    std::string focused;
    int ours = 0;
};

SwayWindows swayWindows() {
    SwayWindows windows;
    FILE* pipe = ::popen("swaymsg -t get_tree", "r");
    if (!pipe) return windows;
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
    const auto tree = nlohmann::json::parse(text, nullptr, false);
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        const std::string type = node.value("type", "");
        if (type == "con" || type == "floating_con") {
            if (node.value("focused", false)) windows.focused = node.value("name", "");
            if (node.contains("app_id") && node["app_id"].is_string() && node["app_id"] == "com.zop.quillotte")
                ++windows.ours;
        }
        for (const char* children : {"nodes", "floating_nodes"})
            if (node.contains(children))
                for (const auto& child : node[children]) visit(child);
    };
    if (!tree.is_discarded()) visit(tree);
    return windows;
}

// Edit by voice's chord on the same desktop: the desktop binds it as a
// second shortcut beside the trigger's, and holding that shortcut while
// speaking starts edit by voice on the focused field's selection, hears the
// instruction and replaces the selected word in the field, as the chord does
// on X11. The card shows on a layer surface: as a window of its own, sway
// would give it the keyboard focus, and the edit's paste would go to it.
using WaylandEditByVoice = WaylandDictation;

TEST_P(WaylandEditByVoice, HoldingTheEditChordsShortcutWhileSpeakingEditsTheSelection) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    auto portal = testing::ShortcutsPortalProcess::start();
    ASSERT_TRUE(portal);
    auto field = focusedField(GetParam(), {"--text", "go backward ten meters", "--select", "3", "8"});
    ASSERT_TRUE(field);
    const fs::path home = work / "home";
    fs::create_directories(home / "config");
    std::ofstream(home / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}, )"
        << R"("dictation.editByVoice.chord": {"string": "ctrl+shift"}}})";
    AppProcess::Options options;
    options.home = home;
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("chord tap running, ctrl+shift"));
    ASSERT_TRUE(portal->waitUntilBound());
    EXPECT_EQ(portal->lastBinding(), "bound dictate=Alt_R edit-by-voice=CTRL+Shift_L");
    ASSERT_TRUE(app->waitForLog("the desktop's global shortcut \"edit-by-voice\" is bound to CTRL+Shift_L"));
    EXPECT_TRUE(app->waitForLog("Edit by voice: your desktop's shortcut \"Hold to edit by voice\""));
    EXPECT_TRUE(app->waitForLog("Note: the desktop sees "));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    const testing::DesktopMicrophone microphone;
    ASSERT_TRUE(portal->press("edit-by-voice"));
    ASSERT_TRUE(app->waitForLog("chord down, ctrl+shift"));
    ASSERT_TRUE(app->waitUntilHearing(0)) << app->log();
    microphone.queue(*recording);
    ASSERT_TRUE(microphone.waitUntilPlayed(*recording));
    ASSERT_TRUE(portal->release("edit-by-voice"));
    // The selected word and the instruction heard while the chord was held
    // ("go forward ten meters").
    EXPECT_TRUE(
        app->waitForLog("correction · intent correction · selection 8 chars · raw 21 chars", std::chrono::seconds(30)))
        << app->log();
    // What the user sees: the selected word replaced, with the field's
    // window still in front and no window of ours on the screen.
    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually(
        [&] {
            state = field->state();
            return state && state->text == "go forward ten meters";
        },
        std::chrono::seconds(30)))
        << "the field holds \"" << (state ? state->text : "<nothing>") << "\"\n"
        << app->log();
    EXPECT_TRUE(app->waitForLog("reason inserted · inserted 7 chars")) << app->log();
    const SwayWindows windows = swayWindows();
    EXPECT_EQ(windows.focused, "Quillotte test field");
    EXPECT_EQ(windows.ours, 0) << "the edit-by-voice card is a window of its own";
    // The dictation trigger stayed out of it.
    EXPECT_EQ(app->log().find("capture begins"), std::string::npos);
    EXPECT_EQ(app->terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, WaylandEditByVoice, ::testing::Values(FieldToolkit::qt),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte
