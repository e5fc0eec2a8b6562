/*
 * Checks the path of a log call from Logger to a sink: filtering by level, rendering into a public
 * and a revealed text, and what each kind of sink makes of the result. The first tests give the
 * logger a capturing sink and read back its entries. The ScopedLogCapture tests give no sink, so
 * their lines reach the capture that is alive at the time. The tests at the end look at final
 * output, as lines read from a pipe and as journald fields.
 */
#include "Platform/Log/CapturingLogSink.h"
#include "Platform/Log/JournaldLogSink.h"
#include "Platform/Log/Logger.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Log/Signposter.h"
#include "Platform/Log/StandardErrorLogSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillotte::platform {
namespace {

using ::testing::ElementsAre;

TEST(Logger, WritesCategoryLevelAndBothRenderingsToItsSink) {
    auto sink = std::make_shared<CapturingLogSink>();
    const Logger log(std::string(Logger::defaultSubsystem), "AccessibilityInserter", sink);
    const long count = 12;
    log.info("inserted %{public}ld characters through Accessibility", count);
    // Without an annotation %s is private, so message hides abc and only revealedMessage shows it.
    log.log(LogLevel::fault, "uid %s gone", std::string("abc"));

    const auto entries = sink->entries();
    // ASSERT and not EXPECT, because the lines below index the list and would read past its end if
    // an entry were missing.
    ASSERT_EQ(entries.size(), 2u);
    // After the two texts the entry carries the format itself, unrendered. Both texts are alike
    // here because the only argument is public.
    EXPECT_EQ(entries[0], (LogEntry{"com.zop.quillotte", "AccessibilityInserter", LogLevel::info,
                                    "inserted 12 characters through Accessibility",
                                    "inserted 12 characters through Accessibility",
                                    "inserted %{public}ld characters through Accessibility"}));
    EXPECT_EQ(entries[1].level, LogLevel::fault);
    EXPECT_EQ(entries[1].message, "uid <private> gone");
    EXPECT_EQ(entries[1].revealedMessage, "uid abc gone");
}

TEST(Logger, EveryLevelKeepsItsName) {
    auto sink = std::make_shared<CapturingLogSink>();
    const Logger log("com.example", "Levels", sink);
    log.debug("d");
    log.info("i");
    log.notice("n");
    log.error("e");
    log.fault("f");
    std::vector<std::string> seen;
    for (const auto& e : sink->entries()) seen.push_back(std::string(caseName(e.level)) + ":" + e.message);
    EXPECT_THAT(seen, ElementsAre("debug:d", "info:i", "notice:n", "error:e", "fault:f"));
    EXPECT_EQ(sink->entries()[0].subsystem, "com.example");
}

TEST(Logger, DefaultSubsystemAndRuntimeFormats) {
    auto sink = std::make_shared<CapturingLogSink>();
    const Logger log(std::string(Logger::defaultSubsystem), "History", sink);
    EXPECT_EQ(Logger("History").subsystem(), "com.zop.quillotte");
    const std::string format = "saved %{public}d of %{public}d";
    // A format held in a std::string is not known at compile time, so a mismatch can only show in
    // the text. Of the two conversions, the first takes the 1 and the second finds no argument.
    log.error(runtimeLogFormat(format), 1);
    EXPECT_THAT(sink->messages("History"), ElementsAre("saved 1 of <bad format>"));
}

// Keeps errors and faults only.
class ErrorsOnlySink : public CapturingLogSink {
public:
    // Relies on LogLevel being ordered by severity, with fault above error.
    bool accepts(LogLevel level) const override { return level >= LogLevel::error; }
};

TEST(Logger, LevelsNoSinkTakesAreDropped) {
    auto sink = std::make_shared<ErrorsOnlySink>();
    const Logger log("com.zop.quillotte", "Filter", sink);
    EXPECT_FALSE(log.isEnabled(LogLevel::info));
    EXPECT_TRUE(log.isEnabled(LogLevel::fault));
    log.info("dropped");
    log.error("kept");
    EXPECT_THAT(sink->messages("Filter"), ElementsAre("kept"));
}

TEST(ScopedLogCapture, CapturesLoggersWithoutASinkWhileItLives) {
    // Made before the capture exists and still captured below, so a logger without a sink finds
    // its destination when it logs, not when it is made.
    const Logger log("Coordinator");
    {
        ScopedLogCapture capture;
        log.info("hotkey event %{public}s, paused %{bool}d", "triggerDown", false);
        log.notice("other %{public}d", 1);
        EXPECT_THAT(capture->messages("Coordinator"),
                    ElementsAre("hotkey event triggerDown, paused <private>", "other 1"));
        EXPECT_EQ(capture->entries("Coordinator")[0].revealedMessage, "hotkey event triggerDown, paused false");
        EXPECT_TRUE(capture->entries("Elsewhere").empty());
    }
    ScopedLogCapture later;
    EXPECT_TRUE(later->entries().empty()) << "a new capture starts empty";
}

TEST(ScopedLogCapture, KeepsEveryLineWhenManyThreadsLog) {
    ScopedLogCapture capture;
    constexpr int threads = 8;
    constexpr int perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            const Logger log("Threads");
            for (int i = 0; i < perThread; ++i) log.info("thread %{public}d line %{public}d", t, i);
        });
    }
    for (auto& w : workers) w.join();
    const auto messages = capture->messages("Threads");
    // 8 threads with 500 lines each must give 4000 entries, so a single line lost to a race fails
    // here.
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(threads * perThread));
    // next[t] is the line number expected next from thread t. Lines of different threads may mix
    // in any way, but those of one thread must run 0, 1, 2 and so on.
    std::vector<int> next(threads, 0);
    for (const auto& m : messages) {
        int t = -1, i = -1;
        // sscanf returns how many values it filled, so 2 means that both numbers were found and t
        // can serve as an index.
        ASSERT_EQ(std::sscanf(m.c_str(), "thread %d line %d", &t, &i), 2) << m;
        ASSERT_EQ(i, next[static_cast<std::size_t>(t)]++) << "lines of one thread stay in order";
    }
}

// Reads until read returns 0 or fails. On a pipe 0 comes only when no write end is open any more,
// so the caller must close its own first or this waits forever.
std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

TEST(StandardErrorLogSink, WritesOneStampedLinePerMessageFromItsLevelUp) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        auto sink = std::make_shared<StandardErrorLogSink>(fds[1], LogLevel::notice);
        const Logger log("com.zop.quillotte", "Coordinator", sink);
        log.info("not kept");
        log.notice("session %{public}s, uid %s", "done", "abc");
        // This signpost is written although its line is marked info, below the sink's level of
        // notice: the level filters log messages, not signposts.
        Signposter(std::string(Logger::defaultSubsystem), "Session", sink, [] { return std::int64_t{5}; })
            .emitEvent("tick", SignpostID{9});
    }
    close(fds[1]);
    const std::string text = readAll(fds[0]);
    close(fds[0]);
    // MatchesRegex compares the whole text, so an extra line, such as one for the dropped info
    // message, would fail too.
    EXPECT_THAT(text, ::testing::MatchesRegex(
                          "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} "
                          "notice \\[com\\.zop\\.quillotte:Coordinator\\] session done, uid <private>\n"
                          "[0-9-]+ [0-9:.]+ info \\[com\\.zop\\.quillotte:Session\\] signpost event \"tick\" id 9\n"));
}

// fields and priority are called without a journal, so this checks the mapping alone. Priorities
// follow syslog, where a smaller number is more severe: error is 3 and fault is 2, and 4, syslog's
// warning, is not used.
TEST(JournaldLogSink, SendsMessagePriorityIdentifierAndCategory) {
    // The last two values are the revealed text and the format. Neither appears in the fields
    // below, so private values stay out of the journal.
    const LogEntry entry{"com.zop.quillotte", "History", LogLevel::error, "could not save, code 3", "x", "f"};
    EXPECT_THAT(JournaldLogSink::fields(entry),
                ElementsAre("MESSAGE=could not save, code 3", "PRIORITY=3", "SYSLOG_IDENTIFIER=com.zop.quillotte",
                            "CATEGORY=History", "QUILLOTTE_LEVEL=error"));
    // clang-format off
    const std::pair<LogLevel, int> kPriorities[] = {
        {LogLevel::debug, 7}, {LogLevel::info, 6}, {LogLevel::notice, 5}, {LogLevel::error, 3}, {LogLevel::fault, 2}};
    // clang-format on
    for (const auto& [level, priority] : kPriorities) EXPECT_EQ(JournaldLogSink::priority(level), priority);
}

TEST(JournaldLogSink, SignpostEndCarriesItsDuration) {
    // The 250 ms appear twice, as 0.250000000 s in the text and as 250000000 ns in a field of
    // their own. The message is empty, so nothing follows the duration in the text.
    SignpostEntry entry{"com.zop.quillotte", "Session", "head", SignpostPhase::end, 4, "", "", 100, milliseconds(250)};
    EXPECT_THAT(JournaldLogSink::fields(entry),
                ElementsAre("MESSAGE=signpost end \"head\" id 4 after 0.250000000 s", "PRIORITY=6",
                            "SYSLOG_IDENTIFIER=com.zop.quillotte", "CATEGORY=Session", "SIGNPOST_NAME=head",
                            "SIGNPOST_PHASE=end", "SIGNPOST_ID=4", "SIGNPOST_DURATION_NSEC=250000000"));
}

} // namespace
} // namespace quillotte::platform
