// The language-model clean-up: what our own code adds to every dictation
// (building the prompt within the budget and checking the answer), and how
// fast greedy generation runs on llama.cpp next to llama.cpp's own bench tool
// on the same generated model and threads.
#include "DictationCleanup/ModelCleanup/CleanupAnswerChecks.h"
#include "DictationCleanup/ModelCleanup/CleanupFixtures.h"
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"
#include "DictationCleanup/ModelCleanup/EstimatingTokenCounter.h"
#include "DictationCleanup/ModelCleanup/SystemModelTokenCounter.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCore/Concurrency/ManualScheduler.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quillotte;

template <class T>
T runNow(ManualScheduler& scheduler, Task<T> task) {
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

struct Dictation {
    PrePassResult prePass;
    CleanupContext context;
    std::string answer;
};

// The evaluation set's transcripts after the pre-pass, each with its
// expected answer: about 10 to 45 words each.
const std::vector<Dictation>& dictations() {
    static const std::vector<Dictation> all = [] {
        std::vector<Dictation> out;
        for (const CleanupFixture& f : CleanupFixtures::all()) {
            Dictation d;
            d.context.appCategory = f.profile;
            d.context.dictionaryTerms = f.dictionaryTerms;
            d.context.tokenBudget = 4096;
            d.context.alreadyWritten = "We went through the numbers yesterday and";
            d.prePass = CleanupPrePass::run(f.raw, DictionaryRules::parse(f.dictionaryTerms), SpokenCommandOptions::standard());
            d.answer = f.expected;
            out.push_back(std::move(d));
        }
        return out;
    }();
    return all;
}

const std::filesystem::path& modelFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p(QUILLOTTE_BENCH_MODEL_DIR);
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// A model of a real small shape (135M parameters, as small chat models have),
// random weights in half precision; written once.
const std::filesystem::path& smallModel() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path p = modelFolder() / "random-135m-f16-v1.gguf";
        if (!std::filesystem::exists(p)) {
            const std::filesystem::path partial = p.string() + ".partial";
            testing::GeneratedLanguageModel::writeRandom(partial,
                                                         {.embedding = 576,
                                                          .layers = 30,
                                                          .heads = 9,
                                                          .kvHeads = 3,
                                                          .feedForward = 1536,
                                                          .contextLength = 8192,
                                                          .vocabulary = 49152,
                                                          .halfPrecision = true},
                                                         42);
            std::filesystem::rename(partial, p);
        }
        return p;
    }();
    return file;
}

int benchThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)); }

Task<void> buildAndCheck(const Dictation* d, std::shared_ptr<CleanupTokenCounting> counter) {
    tl::expected<CleanupPrompt, CleanupPromptBuilder::BudgetError> prompt =
        co_await CleanupPromptBuilder::build(d->prePass.textForModel, d->context, {}, counter);
    benchmark::DoNotOptimize(prompt);
    PostCheckReport report = CleanupAnswerChecks::check(d->prePass.textForModel, d->answer, d->prePass.analysis,
                                                        d->context.dictionaryTerms, d->context.mishearings,
                                                        d->context.questionMarkRule, true, d->context.alreadyWritten,
                                                        true, true);
    benchmark::DoNotOptimize(report);
}

// Prompt build and answer checks per dictation, counting tokens by estimate.
void BM_PromptAndChecksEstimated(benchmark::State& state) {
    ManualScheduler scheduler;
    auto counter = std::make_shared<EstimatingTokenCounter>(4096, 4);
    std::size_t i = 0;
    for (auto _ : state) {
        const Dictation& d = dictations()[i++ % dictations().size()];
        runNow(scheduler, buildAndCheck(&d, counter));
    }
}
BENCHMARK(BM_PromptAndChecksEstimated)->Unit(benchmark::kMicrosecond);

// The same with llama.cpp's tokenizer counting (a 49,152-token vocabulary).
void BM_PromptAndChecksModelCounted(benchmark::State& state) {
    ManualScheduler scheduler;
    auto model = platform::LlamaLanguageModel::make({smallModel(), 4096, benchThreads(), &scheduler.blocking(), {}});
    if (!runNow(scheduler, model->availability()).isAvailable()) {
        state.SkipWithError("the generated model did not load");
        return;
    }
    auto counter = std::make_shared<SystemModelTokenCounter>(model);
    std::size_t i = 0;
    for (auto _ : state) {
        const Dictation& d = dictations()[i++ % dictations().size()];
        runNow(scheduler, buildAndCheck(&d, counter));
    }
}
BENCHMARK(BM_PromptAndChecksModelCounted)->Unit(benchmark::kMicrosecond);

constexpr int generatedTokens = 128;

// llama.cpp's bench tool: tokens per second of one run of 128 generated
// tokens (after its own warm-up run).
double llamaBenchTokensPerSecond(const std::filesystem::path& model, int threads) {
    const std::string command = std::string("\"") + QUILLOTTE_LLAMA_BENCH + "\" -m \"" + model.string() +
                                "\" -p 0 -n " + std::to_string(generatedTokens) + " -t " + std::to_string(threads) +
                                " -r 1 -o json 2>/dev/null";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return 0;
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    const nlohmann::json results = nlohmann::json::parse(output, nullptr, false);
    if (!results.is_array() || results.empty()) return 0;
    return results.back().value("avg_ts", 0.0);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Greedy generation through our session: the time of 129 answer tokens less
// the time of 1 (the prompt and the first token), so 128 tokens generated one
// at a time, as llama.cpp's tool measures them. Each round also runs the
// tool, so both see the same machine load; the figures are medians of the
// rounds.
void BM_GenerationNextToLlamaBench(benchmark::State& state) {
    const int threads = benchThreads();
    ManualScheduler scheduler;
    auto model = platform::LlamaLanguageModel::make({smallModel(), 4096, threads, &scheduler.blocking(), {}});
    auto session = model->makeSession("You clean up raw speech-to-text transcripts.");
    platform::GenerationOptions one;
    one.maximumResponseTokens = 1;
    platform::GenerationOptions many;
    many.maximumResponseTokens = generatedTokens + 1;
    if (!runNow(scheduler, session->respond("warm up", many))) {
        state.SkipWithError("the generated model did not answer");
        return;
    }
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        auto first = runNow(scheduler, session->respond("send the report today", one));
        const auto b = std::chrono::steady_clock::now();
        auto all = runNow(scheduler, session->respond("send the report today", many));
        const auto c = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(all);
        const double seconds = std::chrono::duration<double>((c - b) - (b - a)).count();
        state.SetIterationTime(seconds);
        state.PauseTiming();
        const double theirs = llamaBenchTokensPerSecond(smallModel(), threads);
        state.ResumeTiming();
        ours.push_back(generatedTokens / seconds);
        reference.push_back(theirs);
        // Our time over the tool's time for the same tokens.
        if (theirs > 0) ratios.push_back(theirs * seconds / generatedTokens);
    }
    state.counters["threads"] = threads;
    state.counters["tokens_per_second"] = median(ours);
    state.counters["llama_bench_tokens_per_second"] = median(reference);
    state.counters["time_ratio"] = median(ratios);
}
BENCHMARK(BM_GenerationNextToLlamaBench)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace
