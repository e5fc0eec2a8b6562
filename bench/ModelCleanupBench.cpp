// The language-model clean-up: what our own code adds to every dictation
// (building the prompt within the budget and checking the answer), and how
// fast greedy generation runs on llama.cpp next to llama.cpp's own bench tool
// on the same generated model and threads.
#include "DictationCleanup/ModelCleanup/CleanupFixtures.h"
#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"
#include "DictationCleanup/ModelCleanup/EstimatingTokenCounter.h"
#include "DictationCleanup/ModelCleanup/SystemModelTokenCounter.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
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

// Builds the dictation's prompt and checks its expected answer; false when
// the prompt lost the transcript or the checks refused the right answer.
Task<bool> buildAndCheck(const Dictation* d, std::shared_ptr<CleanupTokenCounting> counter) {
    tl::expected<CleanupPrompt, CleanupPromptBuilder::BudgetError> prompt =
        co_await CleanupPromptBuilder::build(d->prePass.textForModel, d->context, {}, counter);
    if (!prompt || !prompt->prompt.ends_with(d->prePass.textForModel)) co_return false;
    PostCheckReport report = CleanupPostChecks::check(
        d->prePass.textForModel, d->answer, d->prePass.analysis, d->context.dictionaryTerms, d->context.mishearings,
        d->context.questionMarkRule, true, d->context.alreadyWritten, true, true);
    co_return !report.rejection.has_value();
}

void timePromptAndChecks(benchmark::State& state, ManualScheduler& scheduler,
                         const std::shared_ptr<CleanupTokenCounting>& counter) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Dictation& d = dictations()[i++ % dictations().size()];
        if (!runNow(scheduler, buildAndCheck(&d, counter))) {
            state.SkipWithError(("the prompt or the checks went wrong for: " + d.answer).c_str());
            return;
        }
    }
}

// Prompt build and answer checks per dictation, counting tokens by estimate.
void BM_PromptAndChecksEstimated(benchmark::State& state) {
    ManualScheduler scheduler;
    timePromptAndChecks(state, scheduler, std::make_shared<EstimatingTokenCounter>(4096, 4));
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
    timePromptAndChecks(state, scheduler, std::make_shared<SystemModelTokenCounter>(model));
}
BENCHMARK(BM_PromptAndChecksModelCounted)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> values);

// A user's dictionary as the instructions would carry it: the fixture's own
// terms, and six of a working vocabulary that shifts by one term from one
// dictation to the next, so that consecutive instructions differ as they do
// for a user whose recent terms change (few fixtures have terms of their own).
std::vector<std::string> userDictionary(const std::vector<std::string>& fixtureTerms, std::size_t dictation) {
    static constexpr const char* vocabulary[] = {"Kubernetes", "PostgreSQL", "Okonkwo",     "Zürich",
                                                 "GraphQL",    "Terraform",  "Hrafnhildur", "Vantablack",
                                                 "kubectl",    "Grafana",    "Marrakesh",   "nginx"};
    std::vector<std::string> terms = fixtureTerms;
    for (std::size_t i = 0; i < 6; ++i) terms.emplace_back(vocabulary[(dictation + i) % std::size(vocabulary)]);
    return terms;
}

// The clean-up's prompts for the evaluation set as the engine builds them
// with the model's own counts, dictations of a kind next to each other, as a
// user dictates into one application after another.
std::vector<CleanupPrompt> cleanupPrompts(ManualScheduler& scheduler, std::shared_ptr<platform::LanguageModel> model,
                                          bool ownDictionaries) {
    auto counter = std::make_shared<SystemModelTokenCounter>(std::move(model));
    std::vector<const Dictation*> ordered;
    for (const Dictation& d : dictations()) ordered.push_back(&d);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Dictation* a, const Dictation* b) {
        return a->context.appCategory < b->context.appCategory;
    });
    // Three of each kind keep the run to a few minutes: every new session
    // evaluates its whole prompt.
    std::vector<CleanupPrompt> prompts;
    std::map<AppCategory, int> ofKind;
    std::size_t dictated = 0;
    for (const Dictation* d : ordered) {
        if (++ofKind[d->context.appCategory] > 3) continue;
        CleanupContext context = d->context;
        if (ownDictionaries)
            context.dictionaryTerms = userDictionary(d->context.dictionaryTerms, dictated++);
        else
            context.dictionaryTerms.clear();
        auto built = runNow(scheduler, CleanupPromptBuilder::build(d->prePass.textForModel, context, {}, counter));
        if (!built) return {};
        // The case is only what it says when the instructions list the terms.
        const bool listsTerms = built->instructions.find("SPELLING: ") != std::string::npos;
        if (listsTerms != ownDictionaries) return {};
        prompts.push_back(std::move(*built));
    }
    return prompts;
}

// The time from asking for a clean-up answer to its first token, on the
// generated model, in the two ways a session can be had: a new session with
// a new context for every dictation, which evaluates instructions and prompt
// alike (as each dictation after the first once did), and the session the
// engine keeps for the latest instructions, whose context goes on to the
// next instructions' session, so that each answer evaluates only where its
// instructions and prompt differ from the last ones. Each dictation is timed both ways in
// turn (which goes first alternates), and both ways must give the same
// answer, token for token; the figures are the medians over all dictations.
// With ownDictionaries, each dictation brings a dictionary (its fixture's
// terms and a shifting working vocabulary), which the instructions list, so
// that they differ from one dictation to the next (the worst case); without,
// none has any, as for a user with no dictionary. Either way every prompt is
// checked to list terms or not, as the case says.
void BM_FirstTokenKeptSessionNextToNewSession(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    ManualScheduler scheduler;
    auto model = platform::LlamaLanguageModel::make({smallModel(), 4096, benchThreads(), &scheduler.blocking(), {}});
    if (!runNow(scheduler, model->availability()).isAvailable()) {
        state.SkipWithError("the generated model did not load");
        return;
    }
    // The same file loaded again, for sessions that each make a context of
    // their own.
    auto alone = platform::LlamaLanguageModel::make({smallModel(), 4096, benchThreads(), &scheduler.blocking(), {}});
    alone->keepNoSpareContext();
    if (!runNow(scheduler, alone->availability()).isAvailable()) {
        state.SkipWithError("the generated model did not load");
        return;
    }
    const std::vector<CleanupPrompt> prompts = cleanupPrompts(scheduler, model, state.range(0) != 0);
    if (prompts.empty()) {
        state.SkipWithError(
            "a clean-up prompt did not fit the context, or its dictionary was not listed as the case says");
        return;
    }
    std::shared_ptr<platform::LanguageModelSession> kept;
    const auto keptFor = [&](const std::string& instructions) {
        if (!kept || kept->instructions() != instructions) kept = model->makeSession(instructions);
        return kept;
    };
    // The whole answers first: a random model's next token depends on every
    // token before it, so any fault in what the kept session reuses shows.
    platform::GenerationOptions whole;
    whole.maximumResponseTokens = 12;
    for (const CleanupPrompt& p : prompts) {
        auto fresh = runNow(scheduler, alone->makeSession(p.instructions)->respond(p.prompt, whole));
        auto reused = runNow(scheduler, keptFor(p.instructions)->respond(p.prompt, whole));
        if (!fresh || fresh->empty() || fresh != reused) {
            state.SkipWithError("the kept session answered otherwise than a new one");
            return;
        }
    }
    platform::GenerationOptions first;
    first.maximumResponseTokens = 1;
    const auto timed = [&](const std::shared_ptr<platform::LanguageModelSession>& session, const std::string& prompt,
                           std::optional<std::string>& answer) {
        const auto start = Clock::now();
        auto reply = runNow(scheduler, session->respond(prompt, first));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (reply && !reply->empty()) answer = *reply;
        return seconds;
    };
    std::vector<double> fresh;
    std::vector<double> reused;
    std::size_t turn = 0;
    for (auto _ : state) {
        double pass = 0;
        for (const CleanupPrompt& p : prompts) {
            std::optional<std::string> a, b;
            const bool freshFirst = turn++ % 2 == 0;
            double newSeconds = 0, keptSeconds = 0;
            if (freshFirst) newSeconds = timed(alone->makeSession(p.instructions), p.prompt, a);
            keptSeconds = timed(keptFor(p.instructions), p.prompt, b);
            if (!freshFirst) newSeconds = timed(alone->makeSession(p.instructions), p.prompt, a);
            if (!a || a != b) {
                state.SkipWithError("a first token differed between the two sessions");
                return;
            }
            fresh.push_back(newSeconds);
            reused.push_back(keptSeconds);
            pass += keptSeconds;
        }
        state.SetIterationTime(pass);
    }
    std::vector<double> tokens;
    for (const CleanupPrompt& p : prompts) tokens.push_back(static_cast<double>(p.measuredTokens));
    state.counters["dictations"] = static_cast<double>(prompts.size());
    state.counters["prompt_tokens"] = median(tokens);
    state.counters["new_session_first_token_ms"] = median(fresh) * 1e3;
    state.counters["kept_session_first_token_ms"] = median(reused) * 1e3;
    // The kept session's median over the new session's.
    state.counters["time_ratio"] = median(reused) / median(fresh);
}
BENCHMARK(BM_FirstTokenKeptSessionNextToNewSession)->ArgName("ownDictionaries")->Arg(1)->Arg(0)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

constexpr int generatedTokens = 128;
// llama.cpp's tool runs this many generations per start and reports each.
constexpr int toolRepetitions = 5;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// llama.cpp's bench tool set as our session runs: the same threads, batch
// and micro-batch (512), flash attention as llama.cpp chooses it for both
// (auto), and the same number of tokens in the context before the first
// generated one (-d, not timed). The context's size does not matter: the
// attention reads only the cells in use. After its own warm-up it times
// `toolRepetitions` generations of 128 tokens one at a time; the seconds of
// the median one, or none.
std::optional<double> llamaBenchSeconds(const std::filesystem::path& model, int threads, std::int64_t depth) {
    const std::string command = std::string("\"") + QUILLOTTE_LLAMA_BENCH + "\" -m \"" + model.string() +
                                "\" -p 0 -n " + std::to_string(generatedTokens) + " -d " + std::to_string(depth) +
                                " -t " + std::to_string(threads) + " -b 512 -ub 512 -fa auto -r " +
                                std::to_string(toolRepetitions) + " -o json 2>/dev/null";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    const nlohmann::json results = nlohmann::json::parse(output, nullptr, false);
    if (!results.is_array() || results.empty() || !results.back().contains("samples_ns")) return std::nullopt;
    std::vector<double> samples;
    for (const auto& ns : results.back()["samples_ns"]) samples.push_back(ns.get<double>() / 1e9);
    if (samples.empty()) return std::nullopt;
    return median(samples);
}

// Greedy generation through our session next to llama.cpp's tool on the same
// model: each round times answers of ours, then the tool's runs, then more of
// ours, so that both see the same machine load; each side's median counts
// for the round, and the figures are medians over the rounds. Ours is timed from the start of the first single-token
// evaluation to the answer's return, so it holds the same 128 evaluations
// the tool times, plus everything our loop does per token (the greedy pick,
// the piece of text, the checks for a stop) and nothing of the prompt.
void BM_GenerationNextToLlamaBench(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int threads = benchThreads();
    ManualScheduler scheduler;
    // The evaluations run inline on this thread (the scheduler's blocking
    // pool), so the stamps need no lock.
    std::vector<Clock::time_point> evaluations;
    auto model = platform::LlamaLanguageModel::make(
        {smallModel(), 4096, threads, &scheduler.blocking(), [&evaluations] { evaluations.push_back(Clock::now()); }});
    const std::string instructions = "You clean up raw speech-to-text transcripts.";
    const std::string prompt = "send the report today";
    auto session = model->makeSession(instructions);
    platform::GenerationOptions many;
    many.maximumResponseTokens = generatedTokens + 1;
    if (!runNow(scheduler, session->respond("warm up", many))) {
        state.SkipWithError("the generated model did not answer");
        return;
    }
    const auto instructionTokens = runNow(scheduler, model->tokenCount(instructions, platform::TokenCountRole::instructions));
    const auto promptTokens = runNow(scheduler, model->tokenCount(prompt, platform::TokenCountRole::prompt));
    if (!instructionTokens || !promptTokens) {
        state.SkipWithError("the generated model did not count tokens");
        return;
    }
    const std::int64_t depth = *instructionTokens + *promptTokens;
    const auto generate = [&]() -> std::optional<double> {
        evaluations.clear();
        auto answer = runNow(scheduler, session->respond(prompt, many));
        const auto end = Clock::now();
        benchmark::DoNotOptimize(answer);
        // The generated model never ends an answer early: the last 128
        // evaluations are the generated tokens'.
        if (!answer || evaluations.size() < static_cast<std::size_t>(generatedTokens) + 1) return std::nullopt;
        return std::chrono::duration<double>(end - evaluations[evaluations.size() - generatedTokens]).count();
    };
    std::vector<double> ours;
    std::vector<double> reference;
    for (auto _ : state) {
        // As many answers of ours as the tool runs, half before it and half
        // after; the median of each side.
        std::vector<double> mine;
        for (int i = 0; i < 2 * ((toolRepetitions + 1) / 2); ++i) {
            if (i == (toolRepetitions + 1) / 2) {
                state.PauseTiming();
                const std::optional<double> theirs = llamaBenchSeconds(smallModel(), threads, depth);
                state.ResumeTiming();
                if (!theirs) {
                    state.SkipWithError("llama-bench did not run");
                    return;
                }
                reference.push_back(generatedTokens / *theirs);
            }
            const std::optional<double> one = generate();
            if (!one) {
                state.SkipWithError("a generation did not run to its length");
                return;
            }
            mine.push_back(*one);
        }
        const double seconds = median(mine);
        state.SetIterationTime(seconds);
        ours.push_back(generatedTokens / seconds);
    }
    state.counters["threads"] = threads;
    state.counters["depth"] = static_cast<double>(depth);
    state.counters["tokens_per_second"] = median(ours);
    state.counters["llama_bench_tokens_per_second"] = median(reference);
    // Our time over the tool's for the same 128 tokens, from the two medians
    // above (an odd number of rounds: the median rate is the median time's).
    state.counters["time_ratio"] = median(reference) / median(ours);
}
BENCHMARK(BM_GenerationNextToLlamaBench)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace
