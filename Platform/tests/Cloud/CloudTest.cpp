/*
 * Checks that the event center calls its observers in the order they were added, on the thread
 * that posts, and that cloud mirroring fails with a readable error where it is unavailable. The
 * fake mirroring counts running sessions by the lifetime of the objects it returns.
 */
#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Cloud/FakeCloudMirroring.h"
#include "Platform/Cloud/MirroringEventCenter.h"
#include "Platform/Cloud/UnavailableCloudMirroring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace quillotte::platform {
namespace {

using ::testing::ElementsAre;

TEST(MirroringEventCenter, ObserversHearPostsInOrderUntilRemoved) {
    MirroringEventCenter center;
    std::vector<std::string> heard;
    const auto first = center.addObserver([&](const MirroringNotification& n) {
        // A notification may carry no event, as the empty one posted below.
        heard.push_back(n.event ? "first " + std::to_string(n.event->type) : "first none");
    });
    center.addObserver([&](const MirroringNotification&) { heard.push_back("second"); });
    center.post({CloudMirroringEvent{2, std::nullopt, true, std::nullopt}});
    // The first post reached both observers; after this the second alone hears the empty one.
    center.removeObserver(first);
    center.post({});
    EXPECT_THAT(heard, ElementsAre("first 2", "second", "second"));
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST(MirroringEventCenter, PostsFromAnotherThreadRunThere) {
    MirroringEventCenter center;
    std::thread::id heardOn;
    center.addObserver([&](const MirroringNotification&) { heardOn = std::this_thread::get_id(); });
    std::thread poster([&] { center.post({}); });
    // Taken before the join, after which the thread object no longer has this id.
    const auto posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(heardOn, posterId);
}

TEST(Cloud, OnLinuxNothingMirrorsAndTheErrorSaysWhy) {
    UnavailableCloudMirroring mirroring;
    auto started = mirroring.startMirroring("iCloud.com.zop.quillotte", "/data/Store/Synced.sqlite");
    ASSERT_FALSE(started.has_value());
    EXPECT_EQ(started.error().domain, "CKErrorDomain");
    EXPECT_EQ(started.error().code, 8);
    EXPECT_EQ(started.error().localizedDescription(), "This build does not offer sync.");
    // With no text of its own, the error builds its sentence from the domain and the code.
    CloudError bare{"NSCocoaErrorDomain", 4, {}, {}, {}, {}};
    EXPECT_EQ(bare.localizedDescription(), "The operation couldn\u2019t be completed. (NSCocoaErrorDomain error 4.)");

    FakeCloudMirroring fake;
    {
        // The session runs as long as this object lives; leaving the block ends it.
        auto session = fake.startMirroring("c", "/s");
        ASSERT_TRUE(session.has_value());
        EXPECT_EQ(fake.runningSessions(), 1);
    }
    EXPECT_EQ(fake.runningSessions(), 0);
    fake.failure = bare;
    EXPECT_FALSE(fake.startMirroring("c", "/s").has_value());
    // The refused request is recorded as well as the one that started.
    EXPECT_EQ(fake.requests.size(), 2u);
}

} // namespace
} // namespace quillotte::platform
