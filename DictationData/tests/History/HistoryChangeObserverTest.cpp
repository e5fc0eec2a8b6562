/*
 * Counts the calls to the store's change observer while a table of history operations runs, and
 * compares what each step adds with its expected number. The steps share one store and build on
 * each other's results, so their order is part of the test: moving or removing one can change what
 * a later one should report.
 */
#include "DictationData/tests/support/HistoryFixture.h"

#include <functional>

namespace quillotte {
namespace {

using testing::at;
using testing::draftOf;
using testing::valueOf;

// What the pages that follow the history rely on: every write that changes
// what is stored is told once, and nothing else is.
class ChangeObserver : public testing::HistoryTest {
protected:
    // Raised by the observer on each call, and never lowered except by the reset before the loop.
    int told = 0;
    void SetUp() override {
        store->setChangeObserver([this] { ++told; });
    }
};

TEST_F(ChangeObserver, EachChangeOfTheStoredDictationsIsToldOnceAndNothingElseIs) {
    // The two recordings are setup: the counter is reset after them. The first dictation is the
    // target of the fixes; the second holds the "thursday" of the spoken correction and is deleted
    // later.
    const Uuid first = record(draftOf("send it to jon"));
    const Uuid second = record(draftOf("the meeting moved to thursday"));
    // Filled by the export step and read by a later import step. The lambdas capture by reference,
    // so that step sees the text written in between.
    std::string exported;
    // One complete row, whose import after the erasure is expected to store exactly one dictation.
    const std::string imported =
        "[{\"identifier\":\"11111111-2222-3333-4444-555555555555\",\"createdAt\":\"2024-03-01T23:30:00Z\","
        "\"rawTranscript\":\"hello world\",\"cleanedText\":\"Hello world.\",\"insertedText\":\"Hello world.\","
        "\"targetBundleIdentifier\":\"com.x\",\"speechDurationMilliseconds\":1500,"
        "\"holdDurationMilliseconds\":2000,\"source\":\"otherapp\"}]";
    struct Step {
        const char* name;
        // Returns void because ASSERT macros need that. A failed one leaves only its own lambda,
        // and the loop goes on to the next step.
        std::function<void()> run;
        // Zero also covers steps that run but alter nothing: repeating the same fix returns false,
        // and deleting the second dictation again fails.
        int tells;
    };
    // clang-format off
    const Step steps[] = {
        {"reading",            [&] { (void)valueOf(run(store->recentRecords(10))); (void)valueOf(run(store->dictationCount())); }, 0},
        {"searching",          [&] { (void)valueOf(run(store->filteredRecords("jon", 10))); },                                0},
        {"reading statistics", [&] { (void)valueOf(run(store->recentDictationStats(10))); (void)valueOf(run(store->correctionsSince(std::nullopt))); }, 0},
        {"a fix",              [&] { ASSERT_TRUE(valueOf(run(store->applyFinalText(first, "send it to John", at("2024-03-09T12:05:00Z"))))); }, 1},
        {"the same fix again", [&] { ASSERT_FALSE(valueOf(run(store->applyFinalText(first, "send it to John", at("2024-03-09T12:06:00Z"))))); }, 0},
        {"a spoken correction",[&] { ASSERT_TRUE(valueOf(run(store->recordCorrection("thursday", "Friday")))); },          1},
        {"no word to correct", [&] { ASSERT_FALSE(valueOf(run(store->recordCorrection("zebra", "Zoe")))); },               0},
        {"a failed fix",       [&] { ASSERT_FALSE(run(store->applyFinalText(Uuid::random(), "gone", at("2024-03-09T12:07:00Z")))); }, 0},
        {"an export",          [&] { exported = valueOf(run(store->exportHistory(HistoryExportFormat::json, 10))); },        0},
        {"a deletion",         [&] { ASSERT_TRUE(run(store->deleteDictation(second))); },                                  1},
        {"a failed deletion",  [&] { ASSERT_FALSE(run(store->deleteDictation(second))); },                                 0},
        {"an empty import",    [&] { ASSERT_TRUE(run(store->importHistory("[]"))); },                                      0},
        {"erasing everything", [&] { ASSERT_TRUE(run(store->deleteAll())); },                                              1},
        {"importing the export", [&] { ASSERT_FALSE(run(store->importHistory(exported))); },                        0},
        {"an import",          [&] { ASSERT_EQ(valueOf(run(store->importHistory(imported))).imported, 1); },          1},
        {"a new dictation",    [&] { record(draftOf("call me back")); },                                                   1},
    };
    // clang-format on
    told = 0;
    for (const Step& step : steps) {
        // Adds the step's name to failures, including those raised inside its lambda.
        SCOPED_TRACE(step.name);
        // Comparing the difference keeps a wrong count in one step from spoiling later ones. The
        // first fix takes told from 0 to 1; the spoken correction then starts at 1 and must end at
        // 2.
        const int before = told;
        step.run();
        EXPECT_EQ(told - before, step.tells);
    }
}

} // namespace
} // namespace quillotte
