/*
 * Checks which day heading is pinned at the top of a scrolled list, first through a static
 * function over fixed frames, then through a tracker that keeps order, list top and frames between
 * calls.
 */
#include "DictationUI/History/HistoryPinnedDayTracker.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Extent = HistoryPinnedDayTracker::Extent;

TEST(HistoryPinnedDayTracker, PinsTheLowestDayWhoseHeadingIsAboveTheTopWhileNoHeadingSitsInTheBand) {
    const std::vector<std::string> order{"a", "b", "c"};
    struct Row {
        const char* name;
        // Extents are top and bottom edges relative to the list top, so {-10, 30} straddles it and
        // blocks a pin.
        std::map<std::string, Extent> frames;
        std::optional<std::string> pinned;
    };
    // clang-format off
    const Row rows[] = {
        {"atTheTop",            {{"a", {0, 40}}, {"b", {300, 340}}},             std::nullopt},
        {"firstScrolledAway",   {{"a", {-50, -10}}, {"b", {200, 240}}},          "a"},
        {"nextEntersTheBand",   {{"a", {-250, -210}}, {"b", {20, 60}}},          std::nullopt},
        {"straddlingTheTop",    {{"a", {-250, -210}}, {"b", {-10, 30}}},         std::nullopt},
        {"nextPassedAbove",     {{"a", {-400, -360}}, {"b", {-45, -5}}},         "b"},
        {"unknownKeyInBand",    {{"a", {-400, -360}}, {"z", {10, 40}}},          std::nullopt},
        {"noFrames",            {},                                              std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With a band of 28, b at 20 to 60 reaches in and prevents a pin; so does z, though absent
        // from the order.
        EXPECT_EQ(HistoryPinnedDayTracker::pinnedDay(order, row.frames, 28), row.pinned);
    }
}

TEST(HistoryPinnedDayTracker, FramesAreTakenRelativeToTheListTopAndANewOrderForgetsThem) {
    HistoryPinnedDayTracker tracker;
    int changes = 0;
    auto watch = tracker.dayID.subscribe([&](const auto&) { ++changes; });
    tracker.setOrder({"a", "b"});
    tracker.listTop = 100;
    // Less the list top this is -60 to -10, wholly above; unshifted, it would pin nothing.
    tracker.frames["a"] = {40, 90};
    tracker.frames["b"] = {300, 340};
    tracker.recompute();
    EXPECT_EQ(tracker.dayID.get(), "a");
    tracker.recompute();
    // The single change also shows that subscribing and the first setOrder notify nobody.
    EXPECT_EQ(changes, 1) << "an unchanged answer tells nobody";
    tracker.setOrder({"a", "b"});
    EXPECT_EQ(tracker.dayID.get(), "a") << "the same order keeps the frames";
    tracker.setOrder({"b"});
    EXPECT_TRUE(tracker.frames.empty());
    EXPECT_FALSE(tracker.dayID.get());
}

} // namespace
} // namespace quillotte
