// The second Whisper pipeline against whisper.cpp's own full transcription:
// 30 s of speech (the LibriVox recordings of pocketsphinx-testdata, looped;
// a tone without them) through a generated random-weight model of 128 mel
// bins, 512 wide, 6 encoder and 4 decoder layers, on the same threads. Ours
// is the whole pipeline: our mel front end, the encoder and the decoding
// loop one token at a time through whisper.cpp's single-step calls.
// whisper.cpp's is whisper_full with greedy decoding on one loaded context.
// The model is decoded to the same four tokens by both. Model loads are not
// timed. Also: the mel front end alone.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "Platform/Audio/SndfileAudioFileReader.h"
#include "Platform/CoreAI/WhisperCppCoreAIRuntime.h"
#include "Platform/tests/support/GeneratedCoreAIModel.h"
#include "TestSupport/Files/RunFolder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <whisper.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace quillotte;
using quillotte::testing::GeneratedCoreAIModel;

namespace {

// Three benchmarks run over the same 30 s buffer, which is built before their timed loops. The two
// transcription benchmarks also read one generated model pair, written to disk by the first of
// them to run and kept for the other. Each loads its own model once, transcribes in the loop and
// checks every result, so a wrong decode ends the benchmark with an error and not with a time.
// Both report the encoder's share in milliseconds per iteration, beside the wall time.
constexpr int threads = 4;

// Recordings are joined in directory order, which the standard leaves unspecified. Nothing is
// resampled or mixed down: a file that is not 16 kHz mono is passed over.
std::vector<float> thirtySecondsOfSpeech() {
    std::vector<float> speech;
    const std::filesystem::path folder = "/usr/share/pocketsphinx/test/data/librivox";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (auto wav = platform::readAudioFile(entry.path()); wav && wav->sampleRate == 16000 && wav->channels == 1)
                speech.insert(speech.end(), wav->samples.begin(), wav->samples.end());
    // One second of tone at about 433 Hz (0.17 × 16000 / 2π). It also keeps the buffer from being
    // empty, which the modulo below needs.
    if (speech.empty())
        for (int i = 0; i < 16000; ++i) speech.push_back(0.3f * std::sin(float(i) * 0.17f));
    // 480000 is 30 × 16000. Shorter speech wraps round, so with the tone out[16000] is speech[0]
    // again; longer speech is cut off.
    std::vector<float> out(480000);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = speech[i % speech.size()];
    return out;
}

GeneratedCoreAIModel::Shape benchShape() {
    GeneratedCoreAIModel::Shape shape;
    shape.audioState = shape.textState = 512;
    shape.audioHeads = shape.textHeads = 8;
    shape.audioLayers = 6;
    shape.textLayers = 4;
    return shape;
}

// One generated pair for the whole program.
struct Fixture {
    // Set before the constructor's body runs, which writes into it.
    std::filesystem::path folder = runFolder();
    Fixture() {
        GeneratedCoreAIModel::writePair(folder / "pair", benchShape(), {});
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a benchmark opens it.
        std::ofstream(folder / "WhisperVocabulary.json") << GeneratedCoreAIModel::vocabularyJson({});
    }
    // Built on the first call, so a run filtered to the mel front end alone writes no model.
    static Fixture& shared() {
        static Fixture fixture;
        return fixture;
    }
};

void PipelineTranscription(benchmark::State& state) {
    Fixture& fixture = Fixture::shared();
    // Locals are destroyed in reverse order: the pipeline goes before the clock, blocking pool and
    // runtime it was given, and the scope before its pool. Keep this order.
    SharedPool pool;
    DefaultPoolScope poolScope(pool);
    BlockingPool blocking("inference");
    SystemUptimeClock clock;
    auto runtime = platform::WhisperCppCoreAIRuntime::create({threads, true, fixture.folder / "cache"});
    std::ifstream in(fixture.folder / "WhisperVocabulary.json");
    CoreAIVocabulary vocabulary(nlohmann::json::parse(in).get<std::vector<std::string>>());
    auto location = CoreAIModelStaging::locate(fixture.folder / "pair");
    auto pipeline = blockingWait(pool, CoreAIWhisperPipeline::load({runtime, blocking, clock}, *location, std::move(vocabulary),
                                                                   CoreAIMelBasis(), std::nullopt));
    if (!pipeline) {
        state.SkipWithError(pipeline.error().description().c_str());
        return;
    }
    const auto audio = thirtySecondsOfSpeech();
    // The first transcription also makes whisper.cpp's decoding state.
    (void)blockingWait(pool, (*pipeline)->transcribe(audio, {}, CoreAIDecodeOptions::standard()));
    double encoderSeconds = 0;
    for (auto _ : state) {
        auto result = blockingWait(pool, (*pipeline)->transcribe(audio, {}, CoreAIDecodeOptions::standard()));
        if (result) encoderSeconds += result->metrics.encoderSeconds;
        // The error is tested first, since the text exists only on success. SkipWithError does not
        // leave the loop by itself, hence the break.
        if (!result || result->text != "hello world") {
            state.SkipWithError("the pipeline did not decode the model's words");
            break;
        }
        benchmark::DoNotOptimize(result->text);
    }
    // Seconds become milliseconds, then the library divides by the iterations: 4 s over 10
    // iterations shows as 400.
    state.counters["encoder_ms"] = benchmark::Counter(encoderSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void WhisperCppFullTranscription(benchmark::State& state) {
    Fixture& fixture = Fixture::shared();
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    params.flash_attn = true;
    // whisper_full runs encoder and decoder from this one context, so the encoder's file has to
    // hold the weights of both.
    whisper_context* context =
        whisper_init_from_file_with_params((fixture.folder / "pair" / "encoder.aimodel" / "model.bin").c_str(), params);
    if (!context) {
        state.SkipWithError("whisper.cpp could not load the model");
        return;
    }
    const auto audio = thirtySecondsOfSpeech();
    double encoderMs = 0;
    for (auto _ : state) {
        // Clears the context's timings, so that encode_ms below belongs to this iteration alone.
        whisper_reset_timings(context);
        whisper_full_params full = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        full.n_threads = threads;
        // A fixed language keeps language detection out of the timed work.
        full.language = "en";
        full.print_progress = false;
        full.print_realtime = false;
        full.print_timestamps = false;
        // Segments are counted only after a zero status, and the read of segment 0 below relies on
        // there being one.
        if (whisper_full(context, full, audio.data(), int(audio.size())) != 0 || whisper_full_n_segments(context) != 1) {
            state.SkipWithError("whisper.cpp did not decode the model's words");
            break;
        }
        benchmark::DoNotOptimize(whisper_full_get_segment_text(context, 0));
        if (const whisper_timings* t = whisper_get_timings(context)) encoderMs += t->encode_ms;
    }
    state.counters["encoder_ms"] = benchmark::Counter(encoderMs, benchmark::Counter::kAvgIterations);
    // The context is a raw pointer; a failed check breaks out of the loop instead of returning, so
    // it still gets here.
    whisper_free(context);
}

void MelFrontEnd(benchmark::State& state) {
    // Built outside the loop, so only logMel is timed.
    const CoreAIMelBasis basis;
    const auto audio = thirtySecondsOfSpeech();
    for (auto _ : state) benchmark::DoNotOptimize(basis.logMel(audio));
}

} // namespace

// Wall time is measured because the work runs on other threads too, which the main thread's
// processor time would miss. Iterations are chosen to fill at least 3 s.
BENCHMARK(PipelineTranscription)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(WhisperCppFullTranscription)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(MelFrontEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
