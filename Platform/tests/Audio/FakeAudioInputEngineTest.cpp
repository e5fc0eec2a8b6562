#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/tests/Audio/AudioInputEngineContract.h"

namespace quillotte::platform {
namespace {

struct FakeBackend {
    static std::unique_ptr<AudioInputEngine> make() {
        auto engine = std::make_unique<FakeAudioInputEngine>();
        engine->setFormatForDevice(otherDevice(), otherFormat());
        return engine;
    }
    // Fed as the real input would deliver it: every channel the same.
    static void play(AudioInputEngine& engine, const std::vector<float>& mono) {
        auto& fake = static_cast<FakeAudioInputEngine&>(engine);
        const std::uint32_t channels = fake.inputFormat().channelCount;
        std::vector<float> interleaved;
        interleaved.reserve(mono.size() * channels);
        for (float sample : mono) interleaved.insert(interleaved.end(), channels, sample);
        fake.feed(interleaved);
    }
    // The fake has one feed: into whichever input is pinned.
    static void playOnOtherDevice(AudioInputEngine& engine, const std::vector<float>& mono) { play(engine, mono); }
    static std::string otherDevice() { return "usb-headset"; }
    static AudioFormat otherFormat() { return {AudioFormat::CommonFormat::float32, 44100, 2, true}; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, AudioInputEngineContract, FakeBackend);

} // namespace
} // namespace quillotte::platform
