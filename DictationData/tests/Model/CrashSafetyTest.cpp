#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tools/StoreWriter.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

extern char** environ;

namespace quillotte {
namespace {

using testing::HasValue;


// The writer in a process of its own; its standard output is read line by line.
class Writer {
public:
    Writer(const std::filesystem::path& folder, long batchSize, std::optional<long> pauseBatch = std::nullopt) {
        int out[2];
        if (pipe(out) != 0) ADD_FAILURE() << "pipe failed";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args{QUILLOTTE_STORE_WRITER, folder.string(), std::to_string(batchSize)};
        if (pauseBatch) args.push_back(std::to_string(*pauseBatch));
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) ADD_FAILURE() << "spawn failed";
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    ~Writer() {
        if (pid_ > 0) kill();
        if (output_) std::fclose(output_);
    }

    // The next line; empty when the writer ended.
    std::string nextLine() {
        char line[128];
        if (!std::fgets(line, sizeof line, output_)) return {};
        return line;
    }
    // Reads lines up to `wanted`; every "committed <b>" seen is counted.
    bool readUntil(const std::string& wanted) {
        for (std::string line = nextLine(); !line.empty(); line = nextLine()) {
            if (line.starts_with("committed ")) committed = std::stol(line.substr(10)) + 1;
            if (line == wanted + "\n") return true;
        }
        return false;
    }
    // After a kill: what the writer said before it died.
    void readToEnd() {
        for (std::string line = nextLine(); !line.empty(); line = nextLine())
            if (line.starts_with("committed ")) committed = std::stol(line.substr(10)) + 1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        pid_ = -1;
    }

    long committed = 0; // batches reported saved

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

// Opens the store the writer left and checks that it holds whole batches
// only, every reported one among them; answers the number of batches.
long checkStore(const std::filesystem::path& folder, long batchSize, long reported) {
    auto container = testing::openStore(folder);
    if (!container) return -1;
    EXPECT_TRUE(container->recoveries().empty()) << "the store was set aside";
    auto context = testing::contextOf(container);
    auto rows = context->fetch<Dictation>();
    EXPECT_THAT(rows, HasValue());
    if (!rows) return -1;
    EXPECT_EQ(rows->size() % batchSize, 0u) << "a batch was saved in part";
    std::unordered_set<Uuid> identifiers;
    for (const auto& d : *rows) identifiers.insert(d->get(Dictation::identifier));
    for (long b = 0; b < reported; ++b)
        for (long r = 0; r < batchSize; ++r)
            EXPECT_TRUE(identifiers.contains(StoreWriter::identifier(b, r))) << "batch " << b << " row " << r;
    // The store takes new writes.
    context->insert(std::make_shared<Dictation>(Uuid::random(), Date{1}, "", "UTC"));
    EXPECT_THAT(context->save(), HasValue());
    return static_cast<long>(rows->size()) / batchSize;
}

std::string wal(const std::filesystem::path& folder) { return testing::readFile(folder / "Store" / "Synced.sqlite-wal"); }

TEST(CrashSafety, KilledInTheMiddleOfABatchTheStoreKeepsEveryCommittedBatchAndNoneOfTheOpenOne) {
    testing::TemporaryFolder folder;
    // Batches large enough that the open one spills into the log before it
    // is committed.
    constexpr long size = 20000;
    {
        Writer writer(folder.path(), size, 1);
        ASSERT_TRUE(writer.readUntil("committed 0"));
        const std::string afterCommit = wal(folder.path());
        ASSERT_TRUE(writer.readUntil("flushed 1"));
        EXPECT_NE(wal(folder.path()), afterCommit) << "the open batch never reached the log";
        writer.kill();
        EXPECT_EQ(writer.committed, 1);
    }
    EXPECT_EQ(checkStore(folder.path(), size, 1), 1);
}

TEST(CrashSafety, KilledWhileWritingFreelyTheStoreHoldsWholeBatches) {
    testing::TemporaryFolder folder;
    constexpr long size = 200;
    long reported = 0;
    {
        Writer writer(folder.path(), size);
        ASSERT_TRUE(writer.readUntil("committed 5"));
        writer.kill(); // somewhere after batch 5: adding, writing or committing a batch
        // On a busy machine the writer may get further before the kill lands.
        writer.readToEnd();
        reported = writer.committed;
    }
    const long batches = checkStore(folder.path(), size, reported);
    EXPECT_GE(batches, reported);
    EXPECT_LE(batches, reported + 1);
}

} // namespace
} // namespace quillotte
