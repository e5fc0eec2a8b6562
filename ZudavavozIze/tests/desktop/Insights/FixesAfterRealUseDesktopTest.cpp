// Insights' fixes after real use: quillotte as a user starts it, fifteen
// dictations of real recordings into a field of another program (the
// trigger held through XTest while the test microphone plays), a word fixed
// by hand in that field, one dictation fixed on the History page, and then
// what the Insights page says of the fixes: the words corrected, summed
// over the dictations, one for the one word.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AccessibleElement;
using testing::AccessibleTree;
using testing::AppProcess;
using testing::eventually;

// Recordings are read from this folder, and the test skips itself when the folder is absent.
const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// The fixes card's spoken label: "Fixes made, N. …".
std::string fixesCard(const AccessibleTree& tree) {
    // Gives the first matching name, or an empty string while no card is shown, so a caller that
    // polls simply compares unequal and tries again.
    for (const std::string& name : tree.names())
        if (name.starts_with("Fixes made, ")) return name;
    return {};
}

TEST(FixesAfterRealUse, OneWordFixedAfterFifteenDictationsIsOneWordCorrected) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    Display* display = desktop->display();
    testing::TemporaryFolder home;
    std::vector<fs::path> recordings;
    {
        const fs::path wav = home.path() / "goforward.wav";
        // A raw file has no header, so sox must be told the rate, encoding, sample width and
        // channel count. "pad 0 1" adds no silence before the speech and one second after it.
        ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                               (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1")
                                  .c_str()),
                  0);
        // The order of this list matters: the loop below picks recordings by index, and this one
        // is index 0.
        recordings.push_back(wav);
    }
    for (const char* name : {"cards/001.wav", "cards/002.wav", "cards/003.wav", "cards/005.wav",
                             "librivox/sense_and_sensibility_01_austen_64kb-0880.wav",
                             "librivox/sense_and_sensibility_01_austen_64kb-0930.wav"}) {
        const fs::path folder = home.path() / fs::path(name).stem();
        fs::create_directories(folder);
        auto padded = testing::paddedRecording(pocketsphinxData / name, folder, 1);
        ASSERT_TRUE(padded);
        recordings.push_back(*padded);
    }
    {
        // The settings are written, and this object is gone at the end of the block, before the
        // program starts on the same home folder.
        auto defaults = platform::JsonFileUserDefaults::open(home.path() / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        ASSERT_TRUE(defaults->setValue("dictation.presentation.mode", platform::DefaultsValue("dockWindow")));
        // The edit watch, as the Dictionary pane's switch sets it.
        ASSERT_TRUE(defaults->setValue("dictation.personalization.watchEdits", platform::DefaultsValue(true)));
    }
    auto field = testing::FieldWindowProcess::start({"--text", ""});
    ASSERT_TRUE(field);
    auto app = AppProcess::start({{}, {{"QUILLOTTE_LOG_LEVEL", "debug"}}, home.path()});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("prepared, format", std::chrono::seconds(60))) << app->log();
    std::optional<testing::ShellWindow> window;
    // The assignment inside the condition keeps the window found by the last poll; its id is used
    // later to bring the window to the front.
    ASSERT_TRUE(eventually([&] { return (window = testing::mainWindowOf(display, app->pid())).has_value(); }));

    // Presses the key alone, with no Shift, so a letter comes out in lower case.
    const auto tap = [&](KeySym symbol) { desktop->tap(XKeysymToKeycode(display, symbol)); };
    const auto type = [&](const std::string& text) {
        // XStringToKeysym takes key names. A letter or digit is its own name, but the full stop is
        // called "period" and a space would need a name too, so this types only letters, digits
        // and full stops.
        for (char c : text) tap(c == '.' ? XK_period : XStringToKeysym(std::string(1, c).c_str()));
    };
    const testing::DesktopMicrophone microphone;
    // One more than the dictation fixed by hand (n == 13), because it takes a following dictation
    // to end that one's edit watch.
    constexpr std::size_t dictations = 15;
    for (std::size_t n = 0; n < dictations; ++n) {
        SCOPED_TRACE(n);
        desktop->makeFrontmost(field->window());
        // The fourteenth is "four queen of clubs", heard "For queen of
        // clubs." and fixed by hand below.
        const fs::path& recording = recordings[(n + 3) % recordings.size()];
        // Taken before the trigger goes down, so that the comparison after the dictation shows new
        // text really reached the field.
        const auto before = field->state();
        ASSERT_TRUE(before);
        desktop->press(testing::XKeys::rightAlt);
        // The recording is queued only once the program is listening, and the trigger is held
        // until it has played; otherwise the start or end of the speech would be missed.
        ASSERT_TRUE(app->waitUntilHearing(n)) << app->log();
        microphone.queue(recording);
        ASSERT_TRUE(microphone.waitUntilPlayed(recording));
        desktop->release(testing::XKeys::rightAlt);
        // The log keeps the lines of earlier dictations, so the wait is for the count n + 1;
        // waiting for the line alone would be met by an old one.
        ASSERT_TRUE(app->waitForCount("pill state done", n + 1, std::chrono::seconds(60))) << app->log();
        ASSERT_TRUE(eventually([&] {
            const auto state = field->state();
            return state && state->text != before->text;
        }));
        if (n == 13) {
            ASSERT_TRUE(field->state()->text.ends_with(" For queen of clubs.")) << field->state()->text;
            // The typing must come after the watch has started, or the fix could not be seen as an
            // edit.
            ASSERT_TRUE(app->waitForCount("edit watch started", n + 1)) << app->log();
            // Sixteen steps left put the caret right after "For". Two backspaces leave "F", and
            // "our" makes it "Four", so no capital has to be typed.
            for (std::size_t i = 0; i < std::string(" queen of clubs.").size(); ++i) tap(XK_Left);
            for (int i = 0; i < 2; ++i) tap(XK_BackSpace);
            type("our");
            // Back to the end, so that the next dictation goes after this text and not into the
            // middle of it.
            tap(XK_End);
            ASSERT_TRUE(eventually([&] { return field->state()->text.ends_with(" Four queen of clubs."); }))
                << field->state()->text;
        }
    }
    // The next dictation ended the watch of the fixed one, which saw the fix.
    EXPECT_TRUE(app->waitForLog("edit watch found 1 learnable spans")) << app->log();

    AccessibleTree tree(app->pid());
    desktop->makeFrontmost(window->id);
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement("Insights")); }));
    // The fix typed into the other program's field was noticed by the watch but does not count on
    // this card.
    EXPECT_TRUE(eventually([&] {
        return fixesCard(tree) == "Fixes made, 0. 0 you corrected, 0 from your dictionary.";
    })) << fixesCard(tree);

    // "Seven of clubs." fixed on the History page: "clubs." becomes "hearts".
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement("History")); }));
    // The search narrows the list, so that "Fix this" opens the intended dictation.
    ASSERT_TRUE(eventually([&] { return tree.setText("Search your dictations", "seven of clubs"); }));
    ASSERT_TRUE(eventually([&] { return tree.press("Fix this"); }));
    ASSERT_TRUE(eventually([&] { return tree.text("The corrected text").value_or("").ends_with("Seven of clubs."); }))
        << tree.text("The corrected text").value_or("no editor");
    tap(XK_End);
    // Six backspaces take away "clubs." with its full stop, leaving "Seven of " for the new word.
    for (int i = 0; i < 6; ++i) tap(XK_BackSpace);
    type("hearts");
    ASSERT_TRUE(eventually([&] { return tree.text("The corrected text").value_or("").ends_with("Seven of hearts"); }));
    ASSERT_TRUE(eventually([&] { return tree.press("Save fix"); }));
    ASSERT_TRUE(app->waitForLog("fix posted, delta")) << app->log();
    ASSERT_TRUE(eventually([&] { return tree.press(AccessibleElement("Insights")); }));
    // One word replaced by another counts as one correction, not as one removed and one added.
    EXPECT_TRUE(eventually([&] {
        return fixesCard(tree) == "Fixes made, 1. 1 you corrected, 0 from your dictionary.";
    })) << fixesCard(tree);
    // The program has to end before its store is opened from here.
    EXPECT_EQ(app->terminate(), 0);

    // The store holds the one fix on the one dictation.
    ManualScheduler scheduler;
    auto container = testing::openStore(home.path() / "data");
    ASSERT_TRUE(container);
    auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    // The limit is well above fifteen, so surplus records would show up in the size check.
    const auto rows = testing::valueOf(testing::runTask(scheduler, history->recentRecords(100)));
    ASSERT_EQ(rows.size(), dictations);
    std::int64_t corrected = 0;
    for (const DictationRecord& row : rows) {
        corrected += row.wordsCorrectedCount;
        if (row.wasCorrected()) {
            // The inserted text stays as it was dictated; the fix is kept apart, in the final
            // text.
            EXPECT_TRUE(row.insertedText.ends_with("Seven of clubs.")) << row.insertedText;
            EXPECT_TRUE(row.finalText.ends_with("Seven of hearts")) << row.finalText;
        }
    }
    // The sum runs over all rows, so it also fails if the fix made in the field had been counted,
    // or if no fix was stored and the checks in the loop never ran.
    EXPECT_EQ(corrected, 1);
}

} // namespace
} // namespace quillotte
