// Edit by voice on the test desktop with nothing faked: quillotte runs as a
// user starts it, a Qt field of another program holds a sentence with a word
// selected, the edit chord is held through XTest while the test microphone
// plays a real recording, and the field's text changes as the rule says; the
// panel's Revert button takes it back. With a language model in the data
// folder, an instruction about a longer selection goes to the model, whose
// answer the reply checks refuse. The recordings are real speech: the
// recogniser hears espeak-ng's voice too unreliably ("delete it" comes out
// as "really dude" or "delete it" depending on the silence around it).
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::FieldWindowProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The edit-by-voice card's window: a viewable top-level window of the
// process, as wide as the card and shorter than the screen.
std::optional<Box> cardWindowOf(Display* display, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::optional<Box> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ours = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &items, &after, &data) == Success &&
                          items == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data) XFree(data);
        data = nullptr;
        std::string name;
        if (XGetWindowProperty(display, children[i], nameAtom, 0, 64, False, utf8, &type, &format, &items, &after,
                               &data) == Success &&
            data)
            name.assign(reinterpret_cast<char*>(data), items);
        if (data) XFree(data);
        XWindowAttributes a{};
        if (ours && name == "Edit by voice" && XGetWindowAttributes(display, children[i], &a) &&
            a.map_state == IsViewable)
            found = Box{a.x, a.y, a.width, a.height};
    }
    if (children) XFree(children);
    return found;
}

class EditByVoiceEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        work = fs::temp_directory_path() / ("quillotte-editvoice-" + std::to_string(getpid()));
        home = work / "home";
        fs::create_directories(home / "config");
        // fn never reaches an X server: the chord is one the test can hold.
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults->setValue("dictation.editByVoice.chord", platform::DefaultsValue(std::string("ctrl+shift"))));
        // A user who has been through set-up: its window would hold the trigger back.
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(work, error);
    }

    // "go forward ten meters", with a second of quiet after it.
    std::optional<fs::path> goForward() {
        const fs::path wav = work / "goforward.wav";
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        return wav;
    }

    // Holds the chord while the microphone plays `recording`, then lets go.
    void speakWithTheChord(testing::X11TestDesktop& desktop, AppProcess& app, const fs::path& recording,
                           std::size_t attempt) {
        const testing::DesktopMicrophone microphone;
        desktop.press(testing::XKeys::leftControl);
        desktop.press(testing::XKeys::leftShift);
        ASSERT_TRUE(app.waitUntilHearing(attempt - 1)) << app.log();
        microphone.queue(recording);
        ASSERT_TRUE(microphone.waitUntilPlayed(recording));
        desktop.release(testing::XKeys::leftShift);
        desktop.release(testing::XKeys::leftControl);
    }

    std::unique_ptr<FieldWindowProcess> field(testing::X11TestDesktop& desktop, std::vector<std::string> arguments) {
        auto window = FieldWindowProcess::start(arguments, testing::FieldToolkit::qt);
        if (!window) return nullptr;
        EXPECT_TRUE(testing::eventually([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(desktop.display(), window->window(), &a) && a.map_state == IsViewable;
        }));
        desktop.makeFrontmost(window->window());
        return window;
    }

    fs::path work;
    fs::path home;
};

TEST_F(EditByVoiceEndToEnd, ASpokenSentenceReplacesTheSelectedWordAndRevertTakesItBack) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto window = field(*desktop, {"--text", "go backward ten meters", "--select", "3", "8"});
    ASSERT_TRUE(window);

    auto app = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("chord tap running, ctrl+shift"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    Window focusBefore = 0;
    int revert = 0;
    XGetInputFocus(desktop->display(), &focusBefore, &revert);
    speakWithTheChord(*desktop, *app, *recording, 1);
    std::optional<testing::FieldState> state;
    EXPECT_TRUE(testing::eventually([&] {
        state = window->state();
        return state && state->text == "go forward ten meters";
    }, std::chrono::seconds(30))) << "the field holds \"" << (state ? state->text : "<nothing>") << "\"\n"
                                  << app->log();
    EXPECT_TRUE(app->waitForLog("reason inserted · inserted 7 chars"));

    // The card offers Revert for a few seconds: press it.
    std::optional<Box> card;
    ASSERT_TRUE(testing::eventually([&] { return (card = cardWindowOf(desktop->display(), app->pid())).has_value(); }));
    Display* display = desktop->display();
    Window focusWithCard = 0;
    XGetInputFocus(display, &focusWithCard, &revert);
    EXPECT_EQ(focusWithCard, focusBefore) << "the card took the keyboard focus";
    // Pressed through its accessible action: the card may still be placed
    // and laid out once it maps, so where the button is then is not final.
    EXPECT_TRUE(testing::eventually([&] {
        return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Revert"));
    })) << "no Revert button showed\n"
        << app->log();
    EXPECT_TRUE(testing::eventually([&] {
        state = window->state();
        return state && state->text == "go backward ten meters";
    }, std::chrono::seconds(10))) << "after Revert the field holds \"" << (state ? state->text : "<nothing>") << "\"";
    EXPECT_EQ(app->terminate(), 0);
}

TEST_F(EditByVoiceEndToEnd, AnInstructionReachesTheModelAndItsAnswerIsRefused) {
    const auto recording = goForward();
    ASSERT_TRUE(recording);
    const fs::path models = home / "data" / "LanguageModels";
    fs::create_directories(models);
    testing::GeneratedLanguageModel::writeScripted(models / "model.gguf", "zebra quantum pancake orbit sings");
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    // Four words selected: whatever is said is an instruction for the model.
    auto window = field(*desktop, {"--text", "go backward ten meters", "--select", "0", "22"});
    ASSERT_TRUE(window);

    auto app = AppProcess::start({{}, {}, home});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("chord tap running, ctrl+shift"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));
    speakWithTheChord(*desktop, *app, *recording, 1);
    EXPECT_TRUE(app->waitForLog("rewrite rejected: addedFacts", std::chrono::seconds(40))) << app->log();
    EXPECT_TRUE(app->waitForLog("intent rewrite"));
    const auto state = window->state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text, "go backward ten meters");
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
