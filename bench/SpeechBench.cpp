// Real-time factor of the pocketsphinx transcriber on the recordings of
// Debian's pocketsphinx-testdata: each iteration prepares the speech
// transcriber engine (the model stays loaded after the first) and runs one
// file through the capture's conversion and the engine as fast as it takes
// it. The reported time is the engine's processing time; "rtf" is that time
// over the audio's length.
//   WholeProcess: quillotte-transcribe and the recogniser's own tool
//     (pocketsphinx_continuous, Debian's package pocketsphinx) as whole
//     processes on the ten recordings, with the same model files, order
//     alternating each round; the median of the rounds' totals of each and
//     their ratio. What each wrote is held against the recordings' own
//     transcripts (word errors: words left out, put in or changed); the
//     benchmark fails when ours makes more than the tool over the ten (the
//     tool starts each file from the model's own cepstral mean and so
//     mishears some openings; the words ours writes then differ from its
//     own, and are right).
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "TestSupport/Files/RunFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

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

const char* const kRecordings[] = {"cards/001.wav",
                                   "cards/002.wav",
                                   "cards/003.wav",
                                   "cards/004.wav",
                                   "cards/005.wav",
                                   "librivox/sense_and_sensibility_01_austen_64kb-0870.wav",
                                   "librivox/sense_and_sensibility_01_austen_64kb-0880.wav",
                                   "librivox/sense_and_sensibility_01_austen_64kb-0890.wav",
                                   "librivox/sense_and_sensibility_01_austen_64kb-0920.wav",
                                   "librivox/sense_and_sensibility_01_austen_64kb-0930.wav"};

const std::filesystem::path kReferenceTool = "/usr/bin/pocketsphinx_continuous";

// Runs the program to its end with standard output into a file; its exit
// status, or -1.
int runToEnd(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words written, one space apart, whatever the lines.
std::string wordsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), {}};
}

// The recordings' transcripts, by the recording's name without ".wav"
// ("<s> ten of clubs </s> (001)").
std::map<std::string, std::string> transcripts() {
    std::map<std::string, std::string> byName;
    for (const char* file : {"cards/cards.transcription", "librivox/transcription"}) {
        std::ifstream in(kData / file);
        std::string line;
        while (std::getline(in, line)) {
            const auto open = line.rfind('(');
            const auto close = line.rfind(')');
            if (open == std::string::npos || close == std::string::npos || close < open) continue;
            std::string words;
            for (const std::string& word : splitWords(line.substr(0, open)))
                if (word != "<s>" && word != "</s>") words += (words.empty() ? "" : " ") + word;
            byName[line.substr(open + 1, close - open - 1)] = words;
        }
    }
    return byName;
}

// Words left out, put in or changed against the transcript.
int wordErrors(const std::string& heard, const std::string& transcript) {
    const std::vector<std::string> a = splitWords(heard), b = splitWords(transcript);
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = int(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void WholeProcess(benchmark::State& state) {
    if (!std::filesystem::exists(kData / kRecordings[0])) {
        state.SkipWithError("needs pocketsphinx-testdata");
        return;
    }
    if (!std::filesystem::exists(kReferenceTool)) {
        state.SkipWithError("needs pocketsphinx_continuous (apt-get install pocketsphinx)");
        return;
    }
    const std::filesystem::path model = platform::PocketsphinxRecognitionSystem::defaultModelFolder();
    const std::filesystem::path out = runFolder() / "transcript.out";
    using Clock = std::chrono::steady_clock;
    const std::map<std::string, std::string> expected = transcripts();
    std::vector<double> oursTotals, toolTotals;
    int sameWords = 0, oursErrors = 0, toolErrors = 0;
    int round = 0;
    for (auto _ : state) {
        double ours = 0, tool = 0;
        sameWords = 0, oursErrors = 0, toolErrors = 0;
        for (const char* recording : kRecordings) {
            const auto transcript = expected.find(std::filesystem::path(recording).stem().string());
            if (transcript == expected.end()) {
                state.SkipWithError((std::string("no transcript for ") + recording).c_str());
                return;
            }
            const std::string file = (kData / recording).string();
            const std::vector<std::string> oursCommand = {QUILLOTTE_TRANSCRIBE, file};
            const std::vector<std::string> toolCommand = {kReferenceTool.string(),
                                                          "-infile",
                                                          file,
                                                          "-hmm",
                                                          (model / "en-us").string(),
                                                          "-lm",
                                                          (model / "en-us.lm.bin").string(),
                                                          "-dict",
                                                          (model / "cmudict-en-us.dict").string(),
                                                          "-logfn",
                                                          "/dev/null"};
            std::string oursWords, toolWords;
            const auto timed = [&](const std::vector<std::string>& command, double& total, std::string& words) {
                const auto start = Clock::now();
                const int code = runToEnd(command, out);
                total += std::chrono::duration<double>(Clock::now() - start).count();
                words = wordsOf(out);
                return code == 0;
            };
            bool fine = true;
            if (round % 2 == 0) fine = timed(oursCommand, ours, oursWords);
            fine = timed(toolCommand, tool, toolWords) && fine;
            if (round % 2 != 0) fine = timed(oursCommand, ours, oursWords) && fine;
            if (!fine || oursWords.empty()) {
                state.SkipWithError((std::string("a program failed or heard nothing on ") + recording).c_str());
                return;
            }
            const int oursWrong = wordErrors(oursWords, transcript->second);
            const int toolWrong = wordErrors(toolWords, transcript->second);
            oursErrors += oursWrong;
            toolErrors += toolWrong;
            if (oursWords == toolWords) ++sameWords;
            if (round == 0)
                std::fprintf(stderr, "%s\n  said: %s\n  ours: %s (%d wrong)\n  tool: %s (%d wrong)\n", recording,
                             transcript->second.c_str(), oursWords.c_str(), oursWrong, toolWords.c_str(), toolWrong);
        }
        // With the same model files and samples, ours hears at least as well;
        // more errors is a fault in what it feeds the recogniser.
        if (oursErrors > toolErrors) {
            state.SkipWithError(("ours made " + std::to_string(oursErrors) + " word errors on the ten, the tool " +
                                 std::to_string(toolErrors))
                                    .c_str());
            return;
        }
        ++round;
        oursTotals.push_back(ours);
        toolTotals.push_back(tool);
        state.SetIterationTime(ours);
    }
    state.counters["ours_ms"] = median(oursTotals) * 1e3;
    state.counters["tool_ms"] = median(toolTotals) * 1e3;
    state.counters["ratio"] = median(oursTotals) / median(toolTotals);
    state.counters["same_words_of_10"] = sameWords;
    state.counters["ours_word_errors"] = oursErrors;
    state.counters["tool_word_errors"] = toolErrors;
}

// A recording's samples: a WAV file's data chunk, or raw 16 kHz samples.
std::vector<std::int16_t> samplesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::size_t start = 0;
    if (file.extension() == ".wav") {
        const auto data = bytes.find("data");
        if (data == std::string::npos) return {};
        start = data + 8;
    }
    std::vector<std::int16_t> samples((bytes.size() - start) / 2);
    std::memcpy(samples.data(), bytes.data() + start, samples.size() * 2);
    return samples;
}

// The samples up to the end of the last word: up to the last 10 ms block
// louder than a twentieth of the loudest one.
std::size_t speechEnd(const std::vector<std::int16_t>& samples) {
    constexpr std::size_t block = 160;
    std::vector<double> loudness;
    for (std::size_t at = 0; at + block <= samples.size(); at += block) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += double(samples[i]) * double(samples[i]);
        loudness.push_back(std::sqrt(sum / block));
    }
    const double loudest = loudness.empty() ? 0 : *std::max_element(loudness.begin(), loudness.end());
    std::size_t last = 0;
    for (std::size_t b = 0; b < loudness.size(); ++b)
        if (loudness[b] > loudest / 20) last = b + 1;
    return std::min(samples.size(), last * block);
}

struct KeyUp {
    std::string words;
    double seconds = 0;
};

// A session that hears the recording up to its last word in buffers of
// 100 ms and ends there (the key goes up at the last word): its words, and
// the time the end took (key-up to the final result); none when the
// recogniser failed.
std::optional<KeyUp> sessionEndingAtTheLastWord(platform::SpeechRecognitionSystem& system,
                                                std::span<const std::int16_t> samples) {
    auto recognizer = system.makeRecognizer(platform::RecognizerSetup{"en_US", true, std::nullopt, {}});
    if (!recognizer || !(*recognizer)->begin()) return std::nullopt;
    std::vector<platform::RecognizerResult> results;
    for (std::size_t at = 0; at < samples.size(); at += 1600)
        if (!(*recognizer)->process(samples.subspan(at, std::min<std::size_t>(1600, samples.size() - at)), results))
            return std::nullopt;
    const auto keyUp = std::chrono::steady_clock::now();
    if (!(*recognizer)->end(results)) return std::nullopt;
    KeyUp outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - keyUp).count();
    for (const auto& result : results)
        if (result.isFinal) outcome.words += result.text;
    return outcome;
}

} // namespace

// The words of a new home's first session against those of the sessions
// after it, on each recording as recorded and through a telephone's band
// (a microphone coloured unlike the model's own guess): for each recording
// a recogniser system of its own (a decoder that has learned nothing) hears
// it four times in a row, and another first hears the same speaker's other
// recordings (the other cards, the other LibriVox sentences) and then this
// one, as a later dictation hears a new sentence. Each recording's words
// are shown on standard error. "differ" counts the recordings whose first
// session wrote other words than the last; the word errors against the
// transcripts are counted for the first sessions ("first_errors"), the last
// of the four ("again_errors", whose mean was learned from this very
// recording) and the sessions after the speaker's others ("later_errors",
// against "first_errors_of_those" over the same recordings: goforward has
// no others).
void FirstAndLaterSessions(benchmark::State& state) {
    const std::filesystem::path work = runFolder();
    std::map<std::string, std::string> said = transcripts();
    said["goforward"] = "go forward ten meters";
    const std::vector<std::vector<std::string>> speakers = {
        {"goforward.wav"},
        {kRecordings, kRecordings + 5},
        {kRecordings + 5, std::end(kRecordings)},
    };
    // goforward ships as raw samples; the others are WAV files.
    const std::vector<std::pair<std::string, std::string>> channels = {{"recorded", ""},
                                                                       {"telephone", " highpass 300 lowpass 3400"}};
    for (const auto& [channel, effect] : channels) {
        for (const auto& speaker : speakers)
            for (const std::string& relative : speaker) {
                const std::filesystem::path out = work / channel / relative;
                std::filesystem::create_directories(out.parent_path());
                const std::string in = relative == "goforward.wav" ? "-t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                                                         kData.string() + "/goforward.raw"
                                                                   : (kData / relative).string();
                if (std::system(("sox -q " + in + " " + out.string() + effect).c_str()) != 0) {
                    state.SkipWithError("needs pocketsphinx-testdata and sox");
                    return;
                }
            }
    }
    SharedPool pool;
    DefaultPoolScope poolScope(pool);
    BlockingPool blocking("recogniser");
    Strand engineActor(pool);
    const auto errorsOf = [&](const std::string& relative, const std::string& words) {
        return wordErrors(words, said[std::filesystem::path(relative).stem().string()]);
    };
    int differ = 0, recordings = 0, firstErrors = 0, againErrors = 0, laterErrors = 0, firstErrorsOfThose = 0;
    for (auto _ : state) {
        for (const auto& [channel, effect] : channels)
            for (const auto& speaker : speakers)
                for (const std::string& relative : speaker) {
                    const std::filesystem::path file = work / channel / relative;
                    const auto heardBy = [&](const std::vector<std::filesystem::path>& before,
                                             int times) -> std::optional<std::vector<std::string>> {
                        auto system = platform::PocketsphinxRecognitionSystem::make();
                        if (system->unavailabilityReason()) {
                            state.SkipWithError("needs pocketsphinx-en-us");
                            return std::nullopt;
                        }
                        auto engine = SpeechTranscriberEngine::make({engineActor, blocking, system});
                        std::vector<std::filesystem::path> sessions = before;
                        sessions.insert(sessions.end(), std::size_t(times), file);
                        std::vector<std::string> heard;
                        for (const auto& session : sessions) {
                            auto outcome = blockingWait(pool, transcribe(engine, session));
                            if (!outcome) {
                                state.SkipWithError(outcome.error().c_str());
                                return std::nullopt;
                            }
                            heard.push_back(outcome->result.text);
                        }
                        return heard;
                    };
                    const auto again = heardBy({}, 4);
                    if (!again) return;
                    ++recordings;
                    if (again->front() != again->back()) ++differ;
                    firstErrors += errorsOf(relative, again->front());
                    againErrors += errorsOf(relative, again->back());
                    std::fprintf(stderr, "%s %s\n  first: %s\n  again: %s\n", channel.c_str(), relative.c_str(),
                                 again->front().c_str(), again->back().c_str());
                    if (speaker.size() < 2) continue;
                    firstErrorsOfThose += errorsOf(relative, again->front());
                    std::vector<std::filesystem::path> others;
                    for (const std::string& other : speaker)
                        if (other != relative) others.push_back(work / channel / other);
                    const auto later = heardBy(others, 1);
                    if (!later) return;
                    laterErrors += errorsOf(relative, later->back());
                    std::fprintf(stderr, "  later: %s\n", later->back().c_str());
                }
    }
    state.counters["recordings"] = double(recordings);
    state.counters["differ"] = double(differ);
    state.counters["first_errors"] = double(firstErrors);
    state.counters["again_errors"] = double(againErrors);
    // Over the recordings that have others of their speaker.
    state.counters["later_errors"] = double(laterErrors);
    state.counters["first_errors_of_those"] = double(firstErrorsOfThose);
}

// Key-up to the final result when the key goes up at the last word, on the
// first session of a recogniser that has learned nothing and on the
// sessions after it: for each of the eleven recordings a system of its own
// hears it four times. "first_ms" is the median over the recordings of the
// first session's end, "later_ms" that of the last session's; "first_max_ms"
// the slowest first. "differ" counts the recordings whose first session
// wrote other words than the last (shown on standard error).
void FirstSessionKeyUpAtTheLastWord(benchmark::State& state) {
    std::vector<std::filesystem::path> files{kData / "goforward.raw"};
    for (const char* relative : kRecordings) files.push_back(kData / relative);
    if (!std::filesystem::exists(files[0])) {
        state.SkipWithError("needs pocketsphinx-testdata");
        return;
    }
    std::vector<double> firsts, laters;
    int differ = 0;
    for (auto _ : state) {
        differ = 0;
        double total = 0;
        for (const auto& file : files) {
            const std::vector<std::int16_t> samples = samplesOf(file);
            const std::span<const std::int16_t> spoken(samples.data(), speechEnd(samples));
            auto system = platform::PocketsphinxRecognitionSystem::make();
            if (system->unavailabilityReason()) {
                state.SkipWithError("needs pocketsphinx-en-us");
                return;
            }
            if (spoken.empty()) {
                state.SkipWithError(("no speech in " + file.string()).c_str());
                return;
            }
            std::vector<KeyUp> sessions;
            for (int session = 0; session < 4; ++session) {
                auto heard = sessionEndingAtTheLastWord(*system, spoken);
                if (!heard) {
                    state.SkipWithError(("the recogniser failed on " + file.string()).c_str());
                    return;
                }
                sessions.push_back(std::move(*heard));
            }
            if (sessions.front().words != sessions.back().words) ++differ;
            firsts.push_back(sessions.front().seconds * 1e3);
            laters.push_back(sessions.back().seconds * 1e3);
            total += sessions.front().seconds;
            std::fprintf(stderr, "%s: first %.0f ms, later %.0f ms\n  first: %s\n  later: %s\n",
                         file.filename().c_str(), sessions.front().seconds * 1e3, sessions.back().seconds * 1e3,
                         sessions.front().words.c_str(), sessions.back().words.c_str());
        }
        state.SetIterationTime(total);
    }
    state.counters["first_ms"] = median(firsts);
    state.counters["first_max_ms"] = firsts.empty() ? 0 : *std::max_element(firsts.begin(), firsts.end());
    state.counters["later_ms"] = median(laters);
    state.counters["differ"] = double(differ);
}

BENCHMARK(WholeProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstAndLaterSessions)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(FirstSessionKeyUpAtTheLastWord)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(transcribeRecording, cards001, "cards/001.wav")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(transcribeRecording, librivox0870, "librivox/sense_and_sensibility_01_austen_64kb-0870.wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
