#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Audio/LazyAudioInputEngine.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

// A sound server that is not there at first: each connection attempt asks
// `serverUp`, and every engine made is kept to look at.
struct Server {
    bool serverUp = false;
    int attempts = 0;
    std::vector<FakeAudioInputEngine*> made;

    LazyAudioInputEngine::Connect connect() {
        return [this]() -> tl::expected<std::unique_ptr<AudioInputEngine>, AudioInputFailure> {
            ++attempts;
            if (!serverUp) return tl::unexpected(AudioInputFailure{6, "Connection refused"});
            auto engine = std::make_unique<FakeAudioInputEngine>();
            made.push_back(engine.get());
            return engine;
        };
    }
};

TEST(LazyAudioInputEngine, ASoundServerStartedLaterIsFoundAtTheNextAttempt) {
    Server server;
    LazyAudioInputEngine input(server.connect());
    input.pinDevice("usb-mic");
    EXPECT_FALSE(input.inputFormat().isUsable());
    const AudioFormat format = AudioFormat::monoFloat(48000);
    int buffers = 0;
    auto tapped = input.installTap(4800, format, [&](const AudioPcmBuffer&, std::optional<MonotonicTime>) { ++buffers; });
    ASSERT_FALSE(tapped);
    EXPECT_EQ(tapped.error().description, "Connection refused");
    EXPECT_FALSE(input.start());

    server.serverUp = true;
    ASSERT_TRUE(input.start());
    ASSERT_EQ(server.made.size(), 1u);
    FakeAudioInputEngine& engine = *server.made[0];
    // What was chosen before the server came is what the new engine has.
    EXPECT_EQ(engine.pinnedDevice(), "usb-mic");
    EXPECT_TRUE(engine.hasTap());
    EXPECT_TRUE(input.isRunning());
    engine.feed(std::vector<float>(4800 * 2, 0.1f));
    EXPECT_GT(buffers, 0);
}

TEST(LazyAudioInputEngine, AnEngineThatStopsStartingIsReplaced) {
    Server server;
    server.serverUp = true;
    LazyAudioInputEngine input(server.connect());
    ASSERT_TRUE(input.installTap(4800, AudioFormat::monoFloat(48000), [](const AudioPcmBuffer&, std::optional<MonotonicTime>) {}));
    ASSERT_TRUE(input.start());
    input.stop();
    server.made[0]->failStarts(AudioInputFailure{7, "Connection terminated"});
    ASSERT_TRUE(input.start());
    ASSERT_EQ(server.made.size(), 2u);
    EXPECT_TRUE(server.made[1]->hasTap());

    // And when no server answers any more, the start fails with its reason.
    input.stop();
    server.made[1]->failStarts(AudioInputFailure{7, "Connection terminated"});
    server.serverUp = false;
    auto started = input.start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().description, "Connection refused");
}

} // namespace
} // namespace quillotte::platform
