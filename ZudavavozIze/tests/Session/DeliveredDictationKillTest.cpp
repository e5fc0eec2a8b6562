/*
 * Checks that a dictation is not lost when the process dies after its text reached the field but
 * before its history row was committed. The second test starts this same test binary again,
 * filtered to the first test, and hands it a temporary folder and the write end of a pipe through
 * environment variables. The child delivers, reports the text through the pipe and blocks; the
 * parent reads it, kills the child, opens the same folder as a next start would and lets the
 * journal write the missing row.
 */
#include "DictationData/History/HistoryStore.h"
#include "DictationData/History/PendingDictationJournal.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "ZudavavozIze/Session/HistoryStoreAdapter.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace quillotte {
namespace {

using testing::valueOf;

constexpr const char* folderVariable = "QUILLOTTE_TEST_KILLED_FOLDER";
constexpr const char* pipeVariable = "QUILLOTTE_TEST_KILLED_PIPE";
constexpr const char* spoken = "the invoice goes out on friday";

std::filesystem::path journalIn(const std::filesystem::path& folder) {
    return folder / "Store" / "PendingDictations.jsonl";
}

// The process the test below starts and kills: a dictation over the real
// store whose text reaches the field, and which then never gets further.
TEST(DeliveredDictation, ChildDeliversAndWaitsToBeKilled) {
    const char* folder = std::getenv(folderVariable);
    const char* pipe = std::getenv(pipeVariable);
    // In an ordinary run of the whole binary the variables are not set, and without this skip the
    // test would block for good in its insert callback.
    if (!folder || !pipe) GTEST_SKIP() << "started by KilledBetweenDeliveryAndCommitLosesNoRow";
    ManualScheduler storeScheduler;
    auto container = testing::openStore(folder);
    auto store = std::make_shared<HistoryStore>(container, storeScheduler.makeStrand(), storeScheduler.wallClock());
    auto journal = std::make_shared<PendingDictationJournal>(journalIn(folder));
    auto adapter = std::make_shared<HistoryStoreAdapter>(store, storeScheduler.main(), storeScheduler.wallClock(),
                                                         std::function<void()>{}, journal);
    // The adapter puts the real store behind the harness. Its work is queued on storeScheduler,
    // which this test does not run, so the row stays uncommitted while the harness delivers the
    // text.
    SessionHarness h(true, nullptr, nullptr, adapter);
    const int told = std::atoi(pipe);
    h.paste->onInsert = [told](const std::string& text) {
        // The newline marks the end of the report; the parent reads up to it.
        const std::string line = text + "\n";
        (void)!::write(told, line.data(), line.size());
        for (;;) ::pause(); // delivered; the row is not committed
    };
    h.speech->result.text = spoken;
    h.hold();
    h.release();
    FAIL() << "the text was never delivered";
}

TEST(DeliveredDictation, KilledBetweenDeliveryAndCommitLosesNoRow) {
    testing::TemporaryFolder folder;
    int fds[2];
    // Descriptors made by pipe() stay open across exec, so the number passed in the environment is
    // valid in the child as well.
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back(std::string(folderVariable) + "=" + folder.path().string());
    environment.push_back(std::string(pipeVariable) + "=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    // These pointers refer to the strings held in `environment`, so that vector must not grow or
    // change after this loop.
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=DeliveredDictation.ChildDeliversAndWaitsToBeKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    ::close(fds[1]);

    // Read until the child says what it delivered (or ends without saying).
    std::string delivered;
    // With the parent's own write end closed, a child that exits early makes read return 0 and
    // ends the loop; otherwise the parent would wait for ever.
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') delivered += c;
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it is gone before its store is opened here.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ASSERT_FALSE(delivered.empty());

    // The next start: the store has no row, the journal has it, and writes it.
    ManualScheduler scheduler;
    auto container = testing::openStore(folder.path());
    auto store = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    // Zero rows proves that the kill came before the commit; with a row already there the journal
    // would have nothing to make good.
    EXPECT_EQ(valueOf(testing::runTask(scheduler, store->dictationCount())), 0);
    auto journal = std::make_shared<PendingDictationJournal>(journalIn(folder.path()));
    ASSERT_EQ(journal->unsettled().size(), 1u);
    EXPECT_EQ(valueOf(testing::runTask(scheduler, PendingDictationJournal::writeUnsettled(journal, store))), 1);
    auto rows = valueOf(testing::runTask(scheduler, store->recentRecords(10)));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].insertedText, delivered);
    EXPECT_EQ(rows[0].rawTranscript, spoken);
    // This journal object still lists the entry it found at its start, which ties the written row
    // to it. Whether the entry is settled on disk is therefore checked with the file size and a
    // new object.
    EXPECT_EQ(rows[0].identifier, journal->unsettled().front().identifier);
    // Settled: the journal is empty, and a second start writes nothing twice.
    EXPECT_EQ(std::filesystem::file_size(journalIn(folder.path())), 0u);
    auto again = std::make_shared<PendingDictationJournal>(journalIn(folder.path()));
    EXPECT_TRUE(again->unsettled().empty());
}

} // namespace
} // namespace quillotte
