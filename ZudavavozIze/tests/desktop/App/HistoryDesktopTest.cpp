// The history in the running program: a dictation of a real recording
// leaves its row in the store files of the user's data folder, and the next
// start of quillotte reads it back.
#include "DictationCore/Concurrency/ManualScheduler.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

TEST(HistoryInTheApplication, ADictationLeavesItsRowAndTheNextStartReadsItBack) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    auto dictation = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()});
    ASSERT_TRUE(dictation);
    ASSERT_EQ(dictation->waitForExit(std::chrono::seconds(90)), 0) << dictation->log();
    EXPECT_NE(dictation->log().find("the history holds 0 dictations"), std::string::npos);

    // The row, as the store files on disk hold it.
    {
        ManualScheduler scheduler;
        auto container = testing::openStore(home.path() / "data");
        ASSERT_TRUE(container);
        auto history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        auto rows = testing::valueOf(testing::runTask(scheduler, history->recentRecords(10)));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].rawTranscript, "go forward ten meters");
        EXPECT_EQ(rows[0].insertedText, "Go forward ten meters.");
        EXPECT_EQ(rows[0].speechEngineIdentifier, "apple.dictation-transcriber");
    }

    // The application as a user starts it, on the same data.
    auto app = testing::AppProcess::start({{}, {}, home.path()});
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->waitForLog("the history holds 1 dictations")) << app->log();
    EXPECT_TRUE(app->waitForLog("retention thirtyDays on startUp: deleted=0 cleared=0 clips=0"));
    EXPECT_EQ(app->terminate(), 0);
}

} // namespace
} // namespace quillotte
