// The whole rule-based clean-up of a dictation-sized transcript: what runs on
// every dictation, whichever engine is chosen, between the end of speech and
// insertion.
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

using namespace quillotte;

// A raw 200-word transcript as a recogniser writes it: no capitals, fillers,
// a stutter, a restart, spoken commands and a few dictionary words.
const std::string& transcript() {
    static const std::string text = [] {
        static constexpr std::string_view phrases[] = {
            "um so the meeting with jason moved to thursday",
            "and we don't need the the slides until then comma",
            "please send me your notes from the review period",
            "i think our budget is about twelve percent over plan",
            "uh we could meet on tuesday no wait wednesday instead",
            "new line the kubernetes cluster needs you know more memory",
            "can you check the logs before lunch"};
        std::string out;
        std::size_t words = 0;
        for (std::size_t i = 0; words < 200; ++i) {
            const std::string_view phrase = phrases[i % std::size(phrases)];
            out += phrase;
            out += ' ';
            for (char c : phrase) words += c == ' ';
            ++words;
        }
        return out;
    }();
    return text;
}

const std::vector<DictionaryRule>& rules() {
    static const std::vector<DictionaryRule> parsed =
        DictionaryRules::parse({"jason => JSON", "kubernetes => Kubernetes", "Quillotte", "PostgreSQL", "k8s"});
    return parsed;
}

void RuleBasedTidyUp200Words(benchmark::State& state) {
    for (auto _ : state) {
        std::string tidied = RuleBasedTidyUp::tidy(transcript(), AppCategory::email, rules(),
                                                   SpokenCommandOptions::standard(), QuestionMarkRule::openingWord);
        benchmark::DoNotOptimize(tidied);
    }
}
BENCHMARK(RuleBasedTidyUp200Words)->Unit(benchmark::kMicrosecond);

// A long dictation that is little but restarts: each marker looks back over
// the clause before it, so the tidy-up must stay linear in the markers.
void RuleBasedTidyUpRestartMarkers(benchmark::State& state) {
    const auto wordCount = static_cast<std::size_t>(state.range(0));
    std::string text;
    for (std::size_t words = 0; words < wordCount; words += 6) text += "I think no wait I mean ";
    for (auto _ : state) {
        std::string tidied = RuleBasedTidyUp::tidy(text, AppCategory::prose, {}, SpokenCommandOptions::standard(),
                                                   QuestionMarkRule::openingWord);
        benchmark::DoNotOptimize(tidied);
    }
}
BENCHMARK(RuleBasedTidyUpRestartMarkers)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
