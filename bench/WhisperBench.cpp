// The Whisper engine beside whisper.cpp's own CLI, built from the same
// sources and run on the same 10 s file with the same threads (4), on
// random-weight models of the real tiny.en and base.en shapes whose decoder
// writes the same 24 words in every window (so both sides decode the same
// tokens). Greedy decoding with timestamps on both sides (-bs 1, best of
// 5), and each run must write exactly the model's 24 words.
//   RealTimeFactor/Ours, /Cli: decode time over audio time, model load
//     excluded (ours: the engine's processing time, after its warm-up; the
//     CLI: its total time less its load time, so its state set-up counts);
//     the median of every iteration.
//   PreviewLatency/off, /on: audio fed at real time in 0.3 s chunks; the
//     time from the end of the audio to the final result, without and with
//     the live preview; "decodes" is that time over one final decode.
//   WholeProcess: quillotte-transcribe --engine whisper and whisper-cli as
//     whole processes, both cold, interleaved; medians and their ratio.
//   ResidentMemory: the peak resident size (VmHWM) of quillotte-transcribe
//     and of whisper-cli on the same model and file.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/tests/support/GeneratedWhisperModel.h"
#include "TestSupport/Files/RunFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

using namespace quillotte;
namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int kThreads = 4;
constexpr double kAudioSeconds = 10.0;

// The model folder of a shape, generated once per run.
fs::path modelFolder(const std::string& name, const quillotte::testing::WhisperModelShape& shape) {
    const fs::path folder = runFolder() / name;
    if (!fs::exists(folder / "ggml-model.bin")) {
        quillotte::testing::GeneratedWhisperModel::Script script;
        script.words.clear();
        for (int i = 0; i < 24; ++i) script.words.push_back("word" + std::to_string(i));
        script.endSeconds = kAudioSeconds;
        quillotte::testing::GeneratedWhisperModel::writeFolder(folder, shape, script);
    }
    return folder;
}

fs::path modelFor(int shape) {
    return shape == 0 ? modelFolder("tiny.en", quillotte::testing::WhisperModelShape::tinyEn())
                      : modelFolder("base.en", quillotte::testing::WhisperModelShape::baseEn());
}

// 16 kHz mono 16-bit, a spoken-like tone.
const fs::path& audioFile() {
    static const fs::path file = [] {
        fs::create_directories(runFolder());
        const fs::path path = runFolder() / "speech.wav";
        const std::uint32_t frames = std::uint32_t(16000 * kAudioSeconds);
        std::ofstream out(path, std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(16000);
        u32(32000);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        for (std::uint32_t i = 0; i < frames; ++i)
            u16(std::uint16_t(std::int16_t(6000 * std::sin(2.0 * M_PI * 180.0 * i / 16000.0) * (0.6 + 0.4 * std::sin(i / 3000.0)))));
        return path;
    }();
    return file;
}

struct Runtime {
    SharedPool pool;
    DefaultPoolScope scope{pool};
    BlockingPool blocking{"whisper"};
    Strand engineActor{pool};
    Strand slotActor{pool};
    Strand previewActor{pool};
    SystemContinuousClock clock;

    std::shared_ptr<WhisperEngine> engine(const fs::path& folder) {
        return WhisperEngine::make({engineActor, slotActor, previewActor, blocking, clock,
                                    platform::WhisperCppFacility::create({kThreads, true}),
                                    std::make_shared<platform::InMemoryUserDefaults>(), {}},
                                   folder);
    }
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program; its standard error into `errors`, its standard output
// into `output`, its peak resident size in kB.
int run(const std::vector<std::string>& arguments, std::string* errors, long* maxResidentKb,
        std::string* output = nullptr) {
    const fs::path log = runFolder() / "child.log";
    const fs::path out = runFolder() / "child.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output ? out.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    // The kernel's high-water mark of the program's own resident size; the
    // spawn's usage figures would also count this process, whose memory the
    // child shares until it runs the program.
    int status = 0;
    long peak = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(proc, line);)
            if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::stol(line.substr(6)));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (maxResidentKb) *maxResidentKb = peak;
    if (errors) *errors = readAll(log);
    if (output) *output = readAll(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The words of a transcript, one space apart, without whisper-cli's
// "[00:00:00.000 --> 00:00:10.000]" segment times.
std::string wordsOf(const std::string& text) {
    std::istringstream in(std::regex_replace(text, std::regex(R"(\[[^\]]*\])"), " "));
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

// The generated models write word0 .. word23 in the file's one window:
// exactly those words, in order, once each.
bool writesTheScript(const std::string& text) {
    static const std::string script = [] {
        std::string words;
        for (int i = 0; i < 24; ++i) words += (i ? " word" : "word") + std::to_string(i);
        return words;
    }();
    return wordsOf(text) == script;
}

// With timestamps, as the engine decodes: without them the CLI suppresses
// the timestamp token the script ends a window with and decodes other tokens.
std::vector<std::string> cliArguments(const fs::path& model) {
    return {QUILLOTTE_WHISPER_CLI,
            "-m",
            (model / "ggml-model.bin").string(),
            "-f",
            audioFile().string(),
            "-t",
            std::to_string(kThreads),
            "-bs",
            "1",
            "-bo",
            "5",
            "-l",
            "en"};
}

double cliMilliseconds(const std::string& log, const char* what) {
    std::smatch match;
    if (std::regex_search(log, match, std::regex(std::string(what) + R"( time =\s*([0-9.]+) ms)"))) return std::stod(match[1]);
    return -1;
}

void RealTimeFactorOurs(benchmark::State& state) {
    Runtime r;
    auto engine = r.engine(modelFor(int(state.range(0))));
    if (!blockingWait(r.pool, engine->prepare("en_US"))) {
        state.SkipWithError("the model could not be loaded");
        return;
    }
    std::vector<double> factors;
    for (auto _ : state) {
        auto outcome = blockingWait(r.pool, FileTranscription::run(engine, audioFile(), WhisperEngine::preferredFormat()));
        if (!outcome) {
            state.SkipWithError(outcome.error().c_str());
            return;
        }
        if (!writesTheScript(outcome->result.text)) {
            state.SkipWithError("the transcript is not the model's words");
            return;
        }
        state.SetIterationTime(toSeconds(outcome->processingTime));
        factors.push_back(outcome->realTimeFactor());
    }
    state.counters["rtf"] = median(factors);
}

void RealTimeFactorCli(benchmark::State& state) {
    const fs::path model = modelFor(int(state.range(0)));
    (void)audioFile();
    std::vector<double> factors;
    for (auto _ : state) {
        std::string log, output;
        if (run(cliArguments(model), &log, nullptr, &output) != 0) {
            state.SkipWithError("whisper-cli failed");
            return;
        }
        if (!writesTheScript(output)) {
            state.SkipWithError(("whisper-cli wrote other words: " + wordsOf(output)).c_str());
            return;
        }
        const double total = cliMilliseconds(log, "total");
        const double load = cliMilliseconds(log, "load");
        if (total < 0 || load < 0) {
            state.SkipWithError("whisper-cli printed no timings");
            return;
        }
        const double seconds = (total - load) / 1000.0;
        state.SetIterationTime(seconds);
        factors.push_back(seconds / kAudioSeconds);
    }
    state.counters["rtf"] = median(factors);
}

// Both programs as a user runs them once on the file, each a cold process
// from start to exit: quillotte-transcribe (model load, warm-up, decode) and
// whisper-cli (model load, decode). Each round runs both, which goes first
// alternating; both must write the model's words. Medians over the rounds.
void WholeProcess(benchmark::State& state) {
    const fs::path model = modelFor(int(state.range(0)));
    (void)audioFile();
    const std::vector<std::string> ours = {QUILLOTTE_TRANSCRIBE, audioFile().string(), "--engine", "whisper",
                                           "--model", model.string(), "--threads", std::to_string(kThreads)};
    std::vector<double> oursSeconds, cliSeconds;
    int round = 0;
    for (auto _ : state) {
        const auto timed = [&](const std::vector<std::string>& arguments, std::vector<double>& into) {
            std::string output;
            const auto start = std::chrono::steady_clock::now();
            const int code = run(arguments, nullptr, nullptr, &output);
            into.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            return code == 0 && writesTheScript(output);
        };
        const bool oursFirst = round++ % 2 == 0;
        bool fine = true;
        if (oursFirst) fine = timed(ours, oursSeconds);
        fine = timed(cliArguments(model), cliSeconds) && fine;
        if (!oursFirst) fine = timed(ours, oursSeconds) && fine;
        if (!fine) {
            state.SkipWithError("a program failed or wrote other words");
            return;
        }
        state.SetIterationTime(oursSeconds.back());
    }
    state.counters["ours_ms"] = median(oursSeconds) * 1e3;
    state.counters["cli_ms"] = median(cliSeconds) * 1e3;
    state.counters["ratio"] = median(oursSeconds) / median(cliSeconds);
}

Task<tl::expected<TranscriptResult, SpeechEngineError>> finishAfter(std::shared_ptr<WhisperEngine> engine) {
    auto result = co_await engine->finish();
    co_return result;
}

void PreviewLatency(benchmark::State& state) {
    Runtime r;
    auto engine = r.engine(modelFor(int(state.range(0))));
    if (!blockingWait(r.pool, engine->prepare("en_US"))) {
        state.SkipWithError("the model could not be loaded");
        return;
    }
    blockingWait(r.pool, engine->setShowsWordsWhileSpeaking(state.range(1) != 0));
    // The same audio, decoded once, for the unit of "decodes".
    auto once = blockingWait(r.pool, FileTranscription::run(engine, audioFile(), WhisperEngine::preferredFormat()));
    const double oneDecode = once ? toSeconds(once->processingTime) : 1.0;
    const std::size_t total = std::size_t(16000 * 6.0);
    for (auto _ : state) {
        auto parts = AsyncStream<AudioChunk>::make();
        auto started = blockingWait(r.pool, engine->start(std::move(parts.stream)));
        if (!started) {
            state.SkipWithError("start failed");
            return;
        }
        const auto begin = std::chrono::steady_clock::now();
        for (std::size_t fed = 0; fed < total; fed += 4800) {
            std::vector<float> samples(4800);
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * float(std::sin(double(fed + i) / 20.0));
            parts.continuation.yield(AudioChunk{std::move(samples), 16000, {}});
            std::this_thread::sleep_until(begin + std::chrono::milliseconds(300 * (fed / 4800 + 1)));
        }
        parts.continuation.finish();
        const auto ended = std::chrono::steady_clock::now();
        auto result = blockingWait(r.pool, finishAfter(engine));
        const double latency = std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();
        if (!result || !writesTheScript(result->text)) {
            state.SkipWithError("the final result is not the model's words");
            return;
        }
        state.SetIterationTime(latency);
        state.counters["decodes"] = latency / oneDecode;
    }
}

void ResidentMemory(benchmark::State& state) {
    const fs::path model = modelFor(int(state.range(0)));
    for (auto _ : state) {
        long ours = 0;
        long cli = 0;
        const int a = run({QUILLOTTE_TRANSCRIBE, audioFile().string(), "--engine", "whisper", "--model", model.string(),
                           "--threads", std::to_string(kThreads)},
                          nullptr, &ours);
        const int b = run(cliArguments(model), nullptr, &cli);
        if (a != 0 || b != 0) {
            state.SkipWithError("a transcription failed");
            return;
        }
        state.counters["ours_MB"] = double(ours) / 1024.0;
        state.counters["cli_MB"] = double(cli) / 1024.0;
        state.counters["ratio"] = double(ours) / double(cli);
    }
}

} // namespace

BENCHMARK(RealTimeFactorOurs)->ArgName("base")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RealTimeFactorCli)->ArgName("base")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewLatency)->ArgNames({"base", "live"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeProcess)->ArgName("base")->Arg(0)->Arg(1)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(ResidentMemory)->ArgName("base")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
