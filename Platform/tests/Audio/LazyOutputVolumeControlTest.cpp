/*
 * Drives the lazy volume control through a connect function that returns nothing until a flag is
 * set and then hands out a fake, so attempts can be counted. The first test goes from refused
 * attempts to one kept connection, the second from watchers given early to their calls. The
 * connect function holds a pointer to its Server, so the Server is declared first and outlives the
 * control.
 */
#include "Platform/Audio/LazyOutputVolumeControl.h"
#include "Platform/Audio/FakeOutputVolumeControl.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

// A sound server that answers only once `up`; every connection attempt is
// counted, and the connection made is kept to drive.
struct Server {
    bool up = false;
    int attempts = 0;
    // Borrowed: the unique_ptr returned by the connect function owns the fake.
    FakeOutputVolumeControl* made = nullptr;

    LazyOutputVolumeControl::Connect connect() {
        return [this]() -> std::unique_ptr<OutputVolumeControl> {
            ++attempts;
            if (!up) return nullptr;
            auto control = std::make_unique<FakeOutputVolumeControl>();
            control->setDevice(3, {"test_out", 7, 0.8f});
            control->setDefaultDevice(3);
            made = control.get();
            return control;
        };
    }
};

TEST(LazyOutputVolumeControl, ConnectsAtTheFirstUseAndAgainUntilTheServerAnswers) {
    Server server;
    LazyOutputVolumeControl volumes(server.connect());
    EXPECT_EQ(server.attempts, 0) << "made without connecting";

    EXPECT_EQ(volumes.defaultOutputDevice(), std::nullopt);
    volumes.setVolume(3, 0.1f);
    // The read and the write each tried once, so a refusal is not remembered between calls.
    EXPECT_EQ(server.attempts, 2);

    server.up = true;
    EXPECT_EQ(volumes.defaultOutputDevice(), 3u);
    EXPECT_EQ(volumes.deviceUid(3), "test_out");
    EXPECT_EQ(volumes.dataSource(3), 7u);
    volumes.setVolume(3, 0.2f);
    EXPECT_FLOAT_EQ(*volumes.volume(3), 0.2f);
    EXPECT_EQ(volumes.deviceForUid("test_out"), 3u);
    EXPECT_EQ(server.attempts, 3) << "the connection is kept";
    // The 0.1 set while the server was away is dropped, not replayed; the one write is the 0.2.
    EXPECT_EQ(server.made->writes().size(), 1u) << "nothing written before it connected";
}

TEST(LazyOutputVolumeControl, WatchersGivenBeforeTheConnectionReachIt) {
    Server server;
    LazyOutputVolumeControl volumes(server.connect());
    int devices = 0, defaults = 0, sources = 0;
    volumes.watchDevices([&] { ++devices; });
    volumes.watchDefaultOutput([&] { ++defaults; });

    server.up = true;
    ASSERT_EQ(volumes.defaultOutputDevice(), 3u);
    volumes.watchDataSource(3, [&] { ++sources; });
    server.made->fireDevicesChanged();
    server.made->fireDefaultOutputChanged();
    server.made->fireDataSourceChanged(3);
    EXPECT_EQ(devices, 1);
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(sources, 1);
}

} // namespace
} // namespace quillotte::platform
