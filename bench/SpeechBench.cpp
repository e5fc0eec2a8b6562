// Real-time factor of the pocketsphinx transcriber on the recordings of
// Debian's pocketsphinx-testdata: each iteration prepares the speech
// transcriber engine (the model stays loaded after the first) and runs one
// file through the capture's conversion and the engine as fast as it takes
// it. The reported time is the engine's processing time; "rtf" is that time
// over the audio's length.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace quillotte;

namespace {

const std::filesystem::path kData = "/usr/share/pocketsphinx/test/data";

Task<tl::expected<FileTranscription::Outcome, std::string>> transcribe(std::shared_ptr<SpeechTranscriberEngine> engine,
                                                                       std::filesystem::path file) {
    auto prepared = co_await engine->prepare("en_US");
    if (!prepared) co_return tl::unexpected(std::string("the engine could not be prepared"));
    auto format = co_await engine->preferredFormat();
    co_return co_await FileTranscription::run(engine, file, *format);
}

void transcribeRecording(benchmark::State& state, const char* relative) {
    const std::filesystem::path file = kData / relative;
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("needs pocketsphinx-testdata");
        return;
    }
    SharedPool pool;
    DefaultPoolScope poolScope(pool);
    BlockingPool blocking("recogniser");
    Strand engineActor(pool);
    auto system = platform::PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) {
        state.SkipWithError("needs pocketsphinx-en-us");
        return;
    }
    auto engine = SpeechTranscriberEngine::make({engineActor, blocking, system});
    double audioSeconds = 0;
    double processingSeconds = 0;
    for (auto _ : state) {
        auto outcome = blockingWait(pool, transcribe(engine, file));
        if (!outcome) {
            state.SkipWithError(outcome.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(outcome->result.text);
        state.SetIterationTime(toSeconds(outcome->processingTime));
        audioSeconds += toSeconds(outcome->audioDuration);
        processingSeconds += toSeconds(outcome->processingTime);
    }
    if (audioSeconds > 0) {
        state.counters["rtf"] = processingSeconds / audioSeconds;
        state.counters["audio_s"] = audioSeconds / double(state.iterations());
    }
}

} // namespace

BENCHMARK_CAPTURE(transcribeRecording, cards001, "cards/001.wav")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(transcribeRecording, librivox0870, "librivox/sense_and_sensibility_01_austen_64kb-0870.wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
