/*
 * Checks that the begin and the end of an interval reach the sink as separate records, and that
 * the end record carries the time between them. The fixture's clock is a plain number that tests
 * move by hand, so durations are exact. The last two tests do without the fixture: one draws
 * identifiers from several threads, the other measures with the real clock through a
 * ScopedLogCapture.
 */
#include "Platform/Log/CapturingLogSink.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Log/ScopedSignpostInterval.h"
#include "Platform/Log/Signposter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace quillotte::platform {
namespace {

struct SignposterFixture : ::testing::Test {
    std::shared_ptr<CapturingLogSink> sink = std::make_shared<CapturingLogSink>();
    std::int64_t clock = 1'000;
    // Declared last because it uses the two members above. The lambda reads clock through this
    // whenever it is called, so clock += 40 in a test is time passing for the signposter.
    Signposter signposts{"com.zop.quillotte", "Session", sink, [this] { return clock; }};
};

TEST_F(SignposterFixture, IntervalEndCarriesItsDurationOnTheGivenClock) {
    const SignpostInterval session = signposts.beginInterval("session");
    clock += 40;
    const SignpostInterval head = signposts.beginInterval("head", signposts.makeSignpostID(), "kind %{public}s", "prose");
    clock += 250'000'000;
    EXPECT_EQ(signposts.endInterval(head), nanoseconds(250'000'000));
    // session began 40 ns before head, so its duration is 40 + 250'000'000.
    EXPECT_EQ(signposts.endInterval(session, "words %d", 3), nanoseconds(250'000'040));

    const auto records = sink->signposts("Session");
    // The records follow the order of the calls: session begins, head begins, head ends, session
    // ends.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (SignpostEntry{"com.zop.quillotte", "Session", "session", SignpostPhase::begin,
                                         session.id.value, "", "", 1'000, std::nullopt}));
    EXPECT_EQ(records[1].message, "kind prose");
    EXPECT_EQ(records[2].phase, SignpostPhase::end);
    EXPECT_EQ(records[2].name, "head");
    EXPECT_EQ(records[2].id, head.id.value);
    EXPECT_EQ(records[3].duration, nanoseconds(250'000'040));
    EXPECT_EQ(records[3].message, "words <private>");
    EXPECT_EQ(records[3].revealedMessage, "words 3");
    EXPECT_EQ(describeSignpost(records[3]),
              "signpost end \"session\" id " + std::to_string(session.id.value) + " after 0.250000040 s: words <private>");
    EXPECT_NE(session.id, head.id);
}

TEST_F(SignposterFixture, ScopedIntervalEndsExactlyOnce) {
    {
        ScopedSignpostInterval outer(signposts, "history");
        clock += 5;
        // The move hands over the duty to end the interval. If outer kept it, its destructor would
        // write a second end record.
        ScopedSignpostInterval moved(std::move(outer));
        EXPECT_FALSE(outer.isOpen()); // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_EQ(moved.end(), nanoseconds(5));
        // A second end gives nullopt and writes no record, and the destructor of moved then writes
        // none either.
        EXPECT_EQ(moved.end(), std::nullopt);
    }
    {
        ScopedSignpostInterval kept(signposts, "refining");
        clock += 7;
    }
    const auto records = sink->signposts();
    // One begin and one end for each of the two intervals; the last end comes from the destructor
    // of kept.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].phase, SignpostPhase::end);
    EXPECT_EQ(records[3].name, "refining");
    EXPECT_EQ(records[3].duration, nanoseconds(7));
}

TEST(Signposter, ExclusiveIdentifiersAreUniqueAcrossThreads) {
    std::vector<std::thread> workers;
    std::vector<std::vector<std::uint64_t>> ids(4);
    // Each thread appends to its own inner vector and the outer one does not grow, so no lock is
    // needed.
    for (std::size_t t = 0; t < ids.size(); ++t)
        workers.emplace_back([&ids, t] {
            for (int i = 0; i < 1000; ++i) ids[t].push_back(SignpostID::exclusive().value);
        });
    for (auto& w : workers) w.join();
    std::set<std::uint64_t> all;
    for (const auto& v : ids) all.insert(v.begin(), v.end());
    // A set drops duplicates, so 4 times 1000 identifiers stay 4000 only if no two are equal.
    EXPECT_EQ(all.size(), 4000u);
    EXPECT_EQ(all.count(0), 0u) << "zero is no exclusive identifier";
}

TEST(Signposter, RealClockGoesThroughTheRouter) {
    ScopedLogCapture capture;
    const Signposter signposts("Latency");
    const SignpostInterval interval = signposts.beginInterval("keyDownToFirstBuffer");
    const Duration d = signposts.endInterval(interval);
    // Zero is allowed, as two readings of a real clock can be equal.
    EXPECT_GE(d, Duration::zero());
    const auto records = capture->signposts("Latency");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].subsystem, "com.zop.quillotte");
    EXPECT_GT(records[0].timeNanoseconds, 0);
    EXPECT_EQ(records[1].duration, d);
}

} // namespace
} // namespace quillotte::platform
