// The microphone contract against PulseAudio on the test desktop: the
// default source is test_mic (16 kHz mono), fed from QUILLOTTE_TEST_MIC_DIR
// at real time; test_mic48 (48 kHz stereo, QUILLOTTE_TEST_MIC48_DIR) is the
// other input.
#include "Platform/Audio/PulseAudioCapture.h"
#include "Platform/tests/Audio/AudioInputEngineContract.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

// Writes the low byte first whatever the machine's own byte order: 16 in 4 bytes is 10 00 00 00 in
// hex.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM mono WAV file.
void writeWav(const fs::path& path, const std::vector<float>& mono, std::uint32_t rate) {
    std::ofstream out(path, std::ios::binary);
    // Two bytes a sample: 16000 samples take 32000 bytes.
    const auto dataBytes = std::uint32_t(mono.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, 1, 2); // mono
    putLittleEndian(out, rate, 4);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and must agree with each other.
    putLittleEndian(out, rate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (float sample : mono) {
        // Without the clamp, a sample of 1.5 would scale to 49151, beyond what 16 bits can hold.
        // The ends of the range become 32767 and -32767.
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        putLittleEndian(out, std::uint32_t(std::uint16_t(std::int16_t(std::lround(clamped * 32767.0f)))), 2);
    }
}

// What the microphone contract needs from a backend, all static: engines share one server
// connection, and sound is fed in through files in a test microphone's folder.
struct PulseBackend {
    static std::shared_ptr<PulseAudioCaptureConnection> connection() {
        // Made on the first call and kept for the whole run. A failure is kept too, so later calls
        // return null without trying again.
        static auto made = PulseAudioCaptureConnection::create("quillotte-microphone-contract");
        return made ? *made : nullptr;
    }
    static std::unique_ptr<AudioInputEngine> make() {
        auto engine = PulseAudioCapture::create(connection());
        if (!engine) {
            ADD_FAILURE() << "no sound server: " << engine.error().description;
            return nullptr;
        }
        return std::move(*engine);
    }
    static void play(AudioInputEngine& engine, const std::vector<float>& mono) {
        playInto("QUILLOTTE_TEST_MIC_DIR", engine, mono);
    }
    static void playOnOtherDevice(AudioInputEngine& engine, const std::vector<float>& mono) {
        playInto("QUILLOTTE_TEST_MIC48_DIR", engine, mono);
    }
    // Queued for a test microphone's feeder, which plays it at real time.
    static void playInto(const char* variable, AudioInputEngine& engine, const std::vector<float>& mono) {
        // The counter and the process id give each take its own name, so the wait below cannot be
        // ended by another take's file.
        static int take = 0;
        const char* dir = std::getenv(variable);
        ASSERT_NE(dir, nullptr) << "run inside scripts/with-desktop.sh";
        const std::string name = "contract-" + std::to_string(getpid()) + "-" + std::to_string(++take) + ".wav";
        const fs::path wav = fs::temp_directory_path() / name;
        // Uses the sample rate the engine reports at this moment for its input.
        writeWav(wav, mono, std::uint32_t(engine.inputFormat().sampleRate));
        // The copy is made outside the queue and then renamed into it, so the feeder does not find
        // a half-written file there. A direct rename from the temporary folder would fail if that
        // lies on another file system.
        const fs::path part = fs::path(dir) / (name + ".part");
        fs::copy_file(wav, part, fs::copy_options::overwrite_existing);
        fs::rename(part, fs::path(dir) / "queue" / name);
        fs::remove(wav);
        // The file's arrival here tells that the take was played. Playing takes as long as the
        // sound lasts, so the call blocks, for 60 seconds at most.
        const fs::path played = fs::path(dir) / "played" / name;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(played) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(played)) << name << " was not played";
        fs::remove(played);
    }
    static std::string otherDevice() { return "test_mic48"; }
    static AudioFormat otherFormat() { return {AudioFormat::CommonFormat::float32, 48000, 2, true}; }
};

INSTANTIATE_TYPED_TEST_SUITE_P(PulseAudio, AudioInputEngineContract, PulseBackend);

} // namespace
} // namespace quillotte::platform
