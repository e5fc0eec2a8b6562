// Dictating into a real terminal, XTerm, with the whole application: XTerm
// runs a program that writes every byte its terminal receives into a file,
// so the test sees exactly what a shell would have been given.
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/ProgramWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes as C would write them, so a stray control character shows.
std::string visible(const std::string& bytes) {
    std::string out;
    for (const unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else
            out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    }
    return out;
}

// The clipboard as another program reads it.
std::string clipboard() {
    FILE* pipe = ::popen("xclip -o -selection clipboard 2>/dev/null", "r");
    if (!pipe) return {};
    std::string text;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
    return text;
}

class TerminalDictation : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        if (std::system("command -v xterm >/dev/null") != 0) GTEST_SKIP() << "needs xterm (scripts/install-deps.sh)";
        work = fs::temp_directory_path() / ("quillotte-terminal-" + std::to_string(getpid()));
        fs::create_directories(work);
        recording = work / "goforward.wav";
        ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                               (pocketsphinxData / "goforward.raw").string() + " " + recording.string() + " pad 0 1")
                                  .c_str()),
                  0);
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        // The terminal in raw mode, every byte it receives appended to `received`.
        received = work / "received";
        const std::string script =
            "stty raw -echo; : > '" + received.string() + "'; exec cat >> '" + received.string() + "'";
        xterm = testing::ProgramWindow::start(desktop->display(),
                                              {"xterm", "-geometry", "80x10+0+0", "-e", "sh", "-c", script}, "XTerm");
        ASSERT_TRUE(xterm);
        ASSERT_TRUE(testing::eventually([&] { return fs::exists(received); })) << "the program in xterm did not start";
        desktop->makeFrontmost(xterm->window());
    }
    void TearDown() override {
        xterm.reset();
        std::error_code error;
        fs::remove_all(work, error);
    }

    // A home whose settings hold `values` (JSON members) beside set-up done.
    fs::path home(const std::string& values) {
        const fs::path folder = work / "home";
        fs::create_directories(folder / "config");
        std::ofstream(folder / "config" / "defaults.json")
            << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true})" << values << "}}";
        return folder;
    }

    // Holds the trigger while the recording plays; the time of the release.
    std::chrono::steady_clock::time_point dictate(AppProcess& app) {
        EXPECT_TRUE(app.waitForLog("tap running, trigger"));
        EXPECT_TRUE(app.waitForLog("pill notice: Ready. Hold "));
        const testing::DesktopMicrophone microphone;
        const std::size_t hearing = app.dictationsHearing();
        desktop->press(testing::XKeys::rightAlt);
        EXPECT_TRUE(app.waitUntilHearing(hearing)) << app.log();
        microphone.queue(recording);
        EXPECT_TRUE(microphone.waitUntilPlayed(recording));
        desktop->release(testing::XKeys::rightAlt);
        return std::chrono::steady_clock::now();
    }

    fs::path work, recording, received;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<testing::ProgramWindow> xterm;
};

// XTerm is on the never-type-into list from the first start: its window is
// known as XTerm whichever desktop entry names it, it gets no key at all,
// and the pill says the text was copied and offers to paste it.
TEST_F(TerminalDictation, OnTheNeverTypeListTheTerminalGetsNoKeyAndThePillOffersPaste) {
    AppProcess::Options options;
    options.home = home("");
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    dictate(*app);
    ASSERT_TRUE(app->waitForLog("pill state blockedInsertion"));
    // Copy only was the first and only road: nothing was tried before it.
    EXPECT_TRUE(app->waitForLog("fell back to copy only: skipped=0"));
    EXPECT_EQ(visible(contentsOf(received)), "") << "the terminal was sent keys";
    EXPECT_EQ(clipboard(), "go forward ten meters");
    const std::string log = app->log();
    EXPECT_EQ(log.find("pill state done"), std::string::npos) << log;
    EXPECT_EQ(app->terminate(), 0);
}

// Taken off the list (as the switch in the settings leaves it: XTerm's own
// entry in the per-application table, no row that blocks it), the text is
// pasted the way XTerm pastes, with Shift+Insert from the highlighted text:
// the bytes that arrive are the words and nothing else (no Ctrl+V, which is
// readline's quoted insert), and the paste does not wait for a fetch that
// never comes.
TEST_F(TerminalDictation, TakenOffTheListTheTextArrivesWithTheTerminalsOwnPaste) {
    AppProcess::Options options;
    options.home = home(R"(, "dictation.insertion.denyListSeeded": {"bool": true},)"
                        R"( "dictation.insertion.overrides": {"string": "xterm=paste"})");
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    const auto keyUp = dictate(*app);
    EXPECT_TRUE(testing::eventually([&] { return !contentsOf(received).empty(); }, std::chrono::seconds(30)));
    const auto arrived = std::chrono::steady_clock::now();
    EXPECT_TRUE(app->waitForLog("pill state done"));
    EXPECT_EQ(visible(contentsOf(received)), "go forward ten meters");
    std::printf("[ TIMING   ] key-up to text in XTerm, no more than %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(arrived - keyUp).count()));
    const std::string log = app->log();
    for (const char* line : {"no application fetched", "paste failed", "fell back to copy only"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
