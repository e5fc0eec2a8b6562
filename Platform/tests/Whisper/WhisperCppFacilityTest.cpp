/*
 * Runs the whisper.cpp backend on small models generated by the test support code, so no real
 * model has to be downloaded. A facility creates a pipeline from a configuration naming a model
 * folder, and the pipeline then transcribes samples or encodes text. Failures come back as an
 * error code with a detail text. The last test goes through ways a folder can be unusable and
 * checks both parts of the error for each.
 */
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/Whisper/WhisperModelFolder.h"
#include "Platform/tests/support/GeneratedWhisperModel.h"

#include "Platform/Crypto/Sha256.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <fstream>

using namespace quillotte;
using namespace quillotte::platform;
namespace fs = std::filesystem;

namespace {

// An empty folder for one test, removed at the end. Its name comes from the running test, so it
// can only be created inside a test body.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("quillotte-whisper-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// A 440 Hz sine at 16000 samples per second, the rate Whisper models expect; 1.5 seconds gives
// 24000 samples. The fraction of a sample is cut off.
std::vector<float> tone(double seconds) {
    std::vector<float> samples(std::size_t(seconds * 16000));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(2.0 * M_PI * 440.0 * double(i) / 16000.0);
    return samples;
}

// Sets only the model folder, so every other setting keeps its default until a test changes it.
WhisperPipelineConfiguration configuration(const fs::path& folder) {
    WhisperPipelineConfiguration c;
    c.modelFolder = folder.string();
    return c;
}

} // namespace

TEST(WhisperCppFacility, LoadsAGeneratedModelAndTranscribesItsWords) {
    TempFolder temp;
    // The words and the 1.0 given here return below as the segment's text and end time. They come
    // from the generated model, as the audio is only a tone.
    const fs::path folder = quillotte::testing::GeneratedWhisperModel::writeFolder(temp.path / "small", quillotte::testing::WhisperModelShape::small(),
                                                                        {{"hello", "world"}, 1.0});
    auto facility = WhisperCppFacility::create({2, true});
    auto pipeline = facility->createPipeline(configuration(folder));
    ASSERT_TRUE(pipeline.has_value()) << pipeline.error().detail;

    std::vector<std::string> progress;
    auto segments = (*pipeline)->transcribe(tone(1.5), WhisperDecodingOptions{},
                                            [&](const std::string& text) { progress.push_back(text); }, {});
    ASSERT_TRUE(segments.has_value()) << segments.error().detail;
    ASSERT_FALSE(segments->empty());
    // The leading space belongs to the text, because Whisper's word tokens carry the space before
    // them.
    EXPECT_EQ(segments->front().text, " hello world");
    EXPECT_FLOAT_EQ(segments->front().start, 0.0f);
    EXPECT_FLOAT_EQ(segments->front().end, 1.0f);
    EXPECT_LT(segments->front().noSpeechProbability, 0.5f);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), " hello world");

    auto tokens = (*pipeline)->encode(" hello, world");
    ASSERT_TRUE(tokens.has_value());
    EXPECT_EQ(tokens->size(), 3u); // " hello", ",", " world"
}

TEST(WhisperCppFacility, AStopRequestEndsTheTranscriptionAsCancelled) {
    TempFolder temp;
    const fs::path folder = quillotte::testing::GeneratedWhisperModel::writeFolder(temp.path / "small", quillotte::testing::WhisperModelShape::small(), {});
    auto pipeline = WhisperCppFacility::create({2, true})->createPipeline(configuration(folder));
    ASSERT_TRUE(pipeline.has_value());
    std::stop_source stop;
    // The stop is requested before the call, so the result does not depend on how fast the machine
    // is.
    stop.request_stop();
    auto result = (*pipeline)->transcribe(tone(1.0), WhisperDecodingOptions{}, {}, stop.get_token());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().error, WhisperError::cancelled);

    (*pipeline)->unloadModels();
    // The pipeline object outlives its model: a call after unloading returns an error instead of
    // using freed memory.
    auto afterUnload = (*pipeline)->transcribe(tone(1.0), WhisperDecodingOptions{}, {}, {});
    ASSERT_FALSE(afterUnload.has_value());
    EXPECT_EQ(afterUnload.error().error, WhisperError::notAWhisperModel);
}

TEST(WhisperCppFacility, TheNeuralEnginePlacementIsNotOnThisMachine) {
    TempFolder temp;
    const fs::path folder = quillotte::testing::GeneratedWhisperModel::writeFolder(temp.path / "small", quillotte::testing::WhisperModelShape::small(), {});
    auto facility = WhisperCppFacility::create({2, true});
    EXPECT_TRUE(facility->supports(WhisperComputeUnits::cpuAndGPU));
    EXPECT_FALSE(facility->supports(WhisperComputeUnits::cpuAndNeuralEngine));
    auto c = configuration(folder);
    // Changing the audio encoder alone is enough to be refused. The folder holds a good model, so
    // the error can only be about placement.
    c.compute.audioEncoderCompute = WhisperComputeUnits::cpuAndNeuralEngine;
    auto pipeline = facility->createPipeline(c);
    ASSERT_FALSE(pipeline.has_value());
    EXPECT_EQ(pipeline.error().error, WhisperError::placementUnavailable);
}

// Every way a model folder can be unusable is reported before whisper.cpp
// reads it, with the file named.
TEST(WhisperCppFacility, DamagedFoldersAreRefusedWithWhatIsWrong) {
    TempFolder temp;
    // The undamaged model in memory, from which the rows below make their damaged copies.
    const std::string model = quillotte::testing::GeneratedWhisperModel::bytes(quillotte::testing::WhisperModelShape::small(), {});
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // pipeline opens the file.
    const auto writeFile = [](const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    // Writes a manifest with whatever size and hash the caller passes, without looking at the
    // file, so that the two can disagree. ASSERT_TRUE returns only from this lambda, not from the
    // test.
    const auto withManifest = [&](const fs::path& folder, std::int64_t size, std::string sha) {
        ASSERT_TRUE(WhisperModelFolder::writeManifest(
            folder, {"owner/repo", "main", "v", {{"ggml-model.bin", "ggml-v.bin", size, std::move(sha)}}}));
    };
    // `make` receives an existing empty folder and spoils it. `mentions` must appear in the
    // error's detail, which tells apart rows that share an error code.
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        WhisperError error;
        const char* mentions;
    };
    // The lambdas capture the model and both helpers by reference, so those have to be declared
    // before the rows and outlive them.
    const std::vector<Row> rows{
        {"missingFolder", [](const fs::path& f) { fs::remove_all(f); }, WhisperError::folderMissing, "does not exist"},
        {"noModelFile", [](const fs::path&) {}, WhisperError::modelFileMissing, "ggml-model.bin"},
        {"unfinishedDownload", [&](const fs::path& f) { writeFile(f / "ggml-model.bin.part", "abc"); },
         WhisperError::downloadIncomplete, "did not finish"},
        {"shorterThanListed",
         [&](const fs::path& f) {
             // The manifest lists the full size, so the 1000 bytes found count as an unfinished
             // download and not as damage.
             writeFile(f / "ggml-model.bin", model.substr(0, 1000));
             withManifest(f, std::int64_t(model.size()), sha256Hex(model));
         },
         WhisperError::downloadIncomplete, "1000 bytes"},
        {"changedSinceDownload",
         [&](const fs::path& f) {
             std::string changed = model;
             // Changes one byte in the middle and keeps the length, so the size check passes and
             // only the hash can tell.
             changed[changed.size() / 2] ^= 0x55;
             writeFile(f / "ggml-model.bin", changed);
             withManifest(f, std::int64_t(model.size()), sha256Hex(model));
         },
         WhisperError::checksumMismatch, "damaged"},
        {"unreadableManifest",
         [&](const fs::path& f) {
             // The model itself is intact; an unreadable manifest is enough to refuse the folder.
             writeFile(f / "ggml-model.bin", model);
             writeFile(f / "download.json", "{ not json");
         },
         WhisperError::checksumMismatch, "download.json"},
        {"notAModel", [&](const fs::path& f) { writeFile(f / "ggml-model.bin", std::string(4096, 'x')); },
         WhisperError::notAWhisperModel, "bad magic"},
        {"damagedHeader",
         [&](const fs::path& f) {
             std::string damaged = model;
             // Bytes 8 to 11 hold one little-endian number, which becomes 0x7fffffff, or
             // 2147483647. The magic in bytes 0 to 3 stays correct, so the reader gets past it to
             // the header. No manifest is written, so no hash check stops the file earlier.
             damaged[8] = char(0xff); // n_audio_ctx
             damaged[9] = char(0xff);
             damaged[10] = char(0xff);
             damaged[11] = char(0x7f);
             writeFile(f / "ggml-model.bin", damaged);
         },
         WhisperError::notAWhisperModel, "damaged header"},
        {"cutShortWithoutManifest",
         [&](const fs::path& f) { writeFile(f / "ggml-model.bin", model.substr(0, model.size() / 2)); },
         WhisperError::notAWhisperModel, "cut short"},
        {"cutShortInTheVocabulary",
         [&](const fs::path& f) {
             // Magic and eleven header numbers, then the mel filters' sizes and values, then the word count.
             std::int32_t mels = 0, fft = 0;
             // The magic and eleven numbers take 4 + 11 * 4 = 48 bytes, so the two filter sizes
             // are at 48 and 52 and the values begin at 56.
             std::memcpy(&mels, model.data() + 48, 4);
             std::memcpy(&fft, model.data() + 52, 4);
             // Each filter value is a 4-byte float. Sizes of 80 and 201, for example, would put
             // the word count at 56 + 4 * 80 * 201 = 64376.
             const std::size_t words = 56 + 4 * std::size_t(mels) * std::size_t(fft);
             // Keeps the 4 bytes of the word count and 6 bytes of the words, so the file promises
             // more words than it holds.
             writeFile(f / "ggml-model.bin", model.substr(0, words + 4 + 6));
         },
         WhisperError::notAWhisperModel, "cut short"},
    };
    auto facility = WhisperCppFacility::create({2, true});
    // One facility serves all rows, so a refused folder must not affect the next one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = temp.path / row.name;
        // The folder must exist before `make` writes into it; the missingFolder row deletes it
        // again.
        fs::create_directories(folder);
        row.make(folder);
        auto pipeline = facility->createPipeline(configuration(folder));
        ASSERT_FALSE(pipeline.has_value());
        EXPECT_EQ(pipeline.error().error, row.error);
        EXPECT_NE(pipeline.error().detail.find(row.mentions), std::string::npos) << pipeline.error().detail;
    }
}
