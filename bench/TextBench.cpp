// Tokenizing and diffing a dictation-sized transcript: the history window's
// detail view and the voice-training scoring do this on every open.
#include "DictationCore/Text/Words/WordDiff.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

using namespace quillotte;

// A 200-word transcript with sentence punctuation, a few accents and curly
// apostrophes, and an edited version of it (the text the user kept).
struct Transcripts {
    std::string heard;
    std::string kept;
};

const Transcripts& transcripts() {
    static const Transcripts t = [] {
        static constexpr std::string_view vocabulary[] = {
            "so",      "the",     "meeting", "with",  "Ren\u00E9e", "moved", "to",     "Thursday", "and",
            "we",      "don\u2019t", "need", "the",   "slides",   "until",   "then",   "please",   "send",
            "me",      "your",    "notes",   "from",  "the",      "caf\u00E9", "review", "because", "I",
            "think",   "our",     "budget",  "is",    "about",    "12",      "percent", "over",    "plan"};
        Transcripts out;
        constexpr std::size_t words = 200;
        for (std::size_t i = 0; i < words; ++i) {
            const std::string_view word = vocabulary[(i * 7) % std::size(vocabulary)];
            const bool endsSentence = i % 17 == 16;
            out.heard += word;
            // Every 23rd word is misheard and corrected, every 41st dropped.
            if (i % 41 != 40) out.kept += i % 23 == 5 ? std::string("corrected") : std::string(word);
            out.heard += endsSentence ? ". " : " ";
            out.kept += endsSentence ? ". " : (i % 13 == 0 ? ", " : " ");
        }
        return out;
    }();
    return t;
}

void tokenizeTranscript(benchmark::State& state) {
    const auto& t = transcripts();
    for (auto _ : state) benchmark::DoNotOptimize(WordTokenizer::tokenize(t.heard));
    state.counters["words"] = static_cast<double>(WordTokenizer::words(t.heard).size());
}
BENCHMARK(tokenizeTranscript);

void diffEditedTranscript(benchmark::State& state) {
    const auto& t = transcripts();
    WordDiffResult result;
    for (auto _ : state) {
        result = WordDiff::diff(t.heard, t.kept);
        benchmark::DoNotOptimize(result);
    }
    state.counters["added"] = static_cast<double>(result.addedCount);
    state.counters["removed"] = static_cast<double>(result.removedCount);
}
BENCHMARK(diffEditedTranscript);

void diffIdenticalTranscript(benchmark::State& state) {
    const auto& t = transcripts();
    for (auto _ : state) benchmark::DoNotOptimize(WordDiff::diff(t.heard, t.heard));
}
BENCHMARK(diffIdenticalTranscript);

} // namespace
