// The home page as a user meets it on the test desktop, in the tray's panel
// of the real process: with the sound server hung, the start waits for it
// once, and the headline says the microphone is missing and offers the
// shell's fix; with the server back, that fix leads to "Hold right Alt to
// dictate."; a real dictation then shows as the last dictation with today's
// count, and Copy puts it on the clipboard.
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::eventually;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// Gives the sound server back even when the test fails.
struct ServerRestorer {
    pid_t pulse = 0;
    ~ServerRestorer() {
        if (pulse > 0) ::kill(pulse, SIGCONT);
    }
};

std::string clipboardText() {
    std::string text;
    if (FILE* pipe = ::popen("xclip -o -selection clipboard 2>/dev/null", "r")) {
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

TEST(HomeOnDesktop, TheHeadlineFollowsTheSoundServerAndTheLastDictationIsShownAndCopied) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    const char* pulsePid = std::getenv("QUILLOTTE_PULSE_PID");
    ASSERT_NE(pulsePid, nullptr);
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);

    auto field = testing::FieldWindowProcess::start({});
    ASSERT_TRUE(field);
    desktop->makeFrontmost(field->window());

    ServerRestorer restorer;
    restorer.pulse = pid_t(std::atol(pulsePid));
    ASSERT_EQ(::kill(restorer.pulse, SIGSTOP), 0);
    auto app = testing::AppProcess::start({});
    ASSERT_TRUE(app);
    // With the server stopped, the start waits for it once: the
    // microphone's connection finds it silent, and the sound cues, the
    // output volumes and the first microphone grant take that answer.
    std::optional<testing::ShellWindow> icon;
    ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid())) << app->log();
    for (const char* line :
         {"no sound server: the PulseAudio server did not answer; the microphone is looked for again at the next "
          "dictation",
          "no sound server: the sound cues stay silent (the sound server did not answer at start)",
          "the output volumes are looked for at their first use (the sound server did not answer at start)",
          "microphone grant: not determined yet (the sound server did not answer at start)"})
        EXPECT_TRUE(app->waitForLog(line)) << line << "\n" << app->log();
    testing::clickCentre(desktop->display(), *icon, 1);
    if (!app->waitForLog("panel shown")) {
        const std::optional<int> ended = app->waitForExit(std::chrono::milliseconds(100));
        FAIL() << "no panel after the click; quillotte "
               << (ended ? "ended with status " + std::to_string(*ended) : std::string("still runs")) << "\n"
               << testing::describeWindows(desktop->display(), app->pid());
    }

    // No answer from the sound server: the microphone is not there yet.
    const testing::AccessibleTree tree(app->pid());
    ASSERT_TRUE(eventually(
        [&] {
            return tree.has(
                testing::AccessibleElement("Quillotte needs the microphone. It records only while you hold the key.")
                    .hiddenToo());
        },
        std::chrono::seconds(30)));
    // Its button is the shell's fix: ask for the microphone again, which
    // waits for the server.
    ASSERT_TRUE(
        eventually([&] { return tree.press(testing::AccessibleElement("Allow microphone access").hiddenToo()); }));

    // The server answers again: the headline turns to the trigger.
    ASSERT_EQ(::kill(restorer.pulse, SIGCONT), 0);
    restorer.pulse = 0;
    ASSERT_TRUE(
        eventually([&] { return tree.has(testing::AccessibleElement("Ready Hold right Alt to dictate.").hiddenToo()); },
                   std::chrono::seconds(30)));
    EXPECT_TRUE(tree.has(testing::AccessibleElement("Your first dictation").hiddenToo()));

    // A real dictation into the field, the panel still open.
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60)));
    const fs::path wav = app->home() / "goforward.wav";
    ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                           (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1")
                              .c_str()),
              0);
    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    ASSERT_TRUE(app->waitUntilHearing(0)) << app->log();
    microphone.queue(wav);
    ASSERT_TRUE(microphone.waitUntilPlayed(wav));
    desktop->release(testing::XKeys::rightAlt);
    ASSERT_TRUE(eventually([&] {
        auto state = field->state();
        return state && state->text == "Go forward ten meters.";
    }));
    // Read back from the history shortly after it went in: the last
    // dictation with its facts, and today's count. (Under the sanitizer a
    // walk of the accessibility tree alone can take seconds.)
    // (With the goal met the sentence opens with "Goal met. ".)
    const auto todaySays = [&](const std::string& sentence) {
        for (const std::string& name : tree.names())
            if (name.size() >= sentence.size() && name.compare(name.size() - sentence.size(), sentence.size(), sentence) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(eventually([&] { return todaySays("1 dictation, 4 words."); })) << [&] {
        std::string names;
        for (const std::string& n : tree.names()) names += n + " | ";
        return names;
    }();
    // The day's figures and the newest rows are read apart; either may come first.
    EXPECT_TRUE(eventually([&] { return tree.has(testing::AccessibleElement("Last dictation").hiddenToo()); }));

    ASSERT_TRUE(eventually([&] { return tree.press(testing::AccessibleElement("Copy").hiddenToo()); }));
    EXPECT_TRUE(eventually([&] { return clipboardText() == "Go forward ten meters."; })) << app->log();
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
