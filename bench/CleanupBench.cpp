// The whole rule-based clean-up of dictations: what runs on every dictation,
// whichever engine is chosen, between the end of speech and insertion. Each
// benchmark first checks that the clean-up kept every word no rule may drop
// (the check of the clean-up tests), so that a long input times the clean-up
// and not the deletion of most of it, and that it did clean (fillers gone, a
// capital to open it, something taken out, no spoken command typed); either
// fault is reported as an error. The spoken commands ask the recogniser's
// word model, as in the application.
#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCleanup/tests/support/DictationCorpus.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace quillotte;
using quillotte::testing::CorpusDictation;
using quillotte::testing::CorpusWord;
using quillotte::testing::DictationCorpus;

// A raw 200-word transcript as a recogniser writes it: no capitals, fillers,
// a stutter, a restart, spoken commands and a few dictionary words. "~" tags
// the words a rule may drop or change (a command becomes its mark, "jason"
// becomes "JSON").
const CorpusDictation& transcript() {
    static const CorpusDictation dictation = [] {
        static constexpr std::string_view phrases[] = {"~um so the meeting with ~jason moved to thursday",
                                                       "and we don't need the ~the slides until then ~comma",
                                                       "please send me your notes from the review ~period",
                                                       "i think our budget is about twelve percent over plan",
                                                       "~uh we could meet on ~tuesday ~no ~wait wednesday instead",
                                                       "~new ~line the kubernetes cluster needs ~you ~know more memory",
                                                       "can you check the logs before lunch"};
        std::string marked;
        for (std::size_t i = 0; CleanupText::words(marked).size() < 200; ++i) {
            marked += phrases[i % std::size(phrases)];
            marked += ' ';
        }
        return DictationCorpus::marked(marked, AppCategory::email);
    }();
    return dictation;
}

const std::vector<DictionaryRule>& rules() {
    static const std::vector<DictionaryRule> parsed =
        DictionaryRules::parse({"jason => JSON", "kubernetes => Kubernetes", "Quillotte", "PostgreSQL", "k8s"});
    return parsed;
}

// The application's word model, set once for every benchmark.
const bool wordModelSet = [] {
    CommandWordModel::use(platform::PocketsphinxNgramModel::shared());
    return true;
}();

std::string tidy(const std::string& text, AppCategory kind, const std::vector<DictionaryRule>& dictionary) {
    return RuleBasedTidyUp::tidy(text, kind, dictionary, SpokenCommandOptions::standard(),
                                 QuestionMarkRule::openingWord);
}

// Why `cleaned` is not a clean-up of `dictation` at all: a filler left in, no
// capital to open it, or none of the words a rule drops taken out. A clean-up that did nothing keeps every word too, so
// this is checked beside the lost words.
std::optional<std::string> workLeftUndone(const CorpusDictation& dictation, const std::string& cleaned) {
    static constexpr std::string_view fillers[] = {"um", "uh", "er", "hmm", "umm"};
    for (const std::string& word : CleanupText::normalizedWords(cleaned))
        if (std::find(std::begin(fillers), std::end(fillers), word) != std::end(fillers))
            return "the filler \"" + word + "\" is still in the text";
    const auto opening = std::find_if(cleaned.begin(), cleaned.end(), [](char c) { return std::isalpha(uint8_t(c)); });
    if (opening == cleaned.end() || !std::isupper(uint8_t(*opening)))
        return std::string("the text opens without a capital");
    // A spoken mark said as a command and typed as its word.
    for (const std::string_view command : {"comma", "period"}) {
        const auto said = std::count_if(dictation.words.begin(), dictation.words.end(),
                                        [&](const CorpusWord& w) { return !w.mayGo && w.text == command; });
        const std::vector<std::string> keys = CleanupText::normalizedWords(cleaned);
        if (std::count(keys.begin(), keys.end(), command) > said)
            return "the spoken command \"" + std::string(command) + "\" was typed";
    }
    const bool anyMayGo =
        std::any_of(dictation.words.begin(), dictation.words.end(), [](const CorpusWord& w) { return w.mayGo; });
    if (anyMayGo && CleanupText::words(cleaned).size() >= dictation.wordCount())
        return std::string("no filler, stutter or restart was taken out");
    return std::nullopt;
}

// Times the tidy-up of one dictation once its output is known to be whole
// and cleaned.
void timeTidyUp(benchmark::State& state, const CorpusDictation& dictation,
                const std::vector<DictionaryRule>& dictionary) {
    const std::string text = dictation.text();
    const std::string once = tidy(text, dictation.kind, dictionary);
    if (const auto lost = DictationCorpus::lostWords(dictation, once)) {
        state.SkipWithError(lost->c_str());
        return;
    }
    if (const auto undone = workLeftUndone(dictation, once)) {
        state.SkipWithError(undone->c_str());
        return;
    }
    for (auto _ : state) {
        std::string tidied = tidy(text, dictation.kind, dictionary);
        benchmark::DoNotOptimize(tidied);
    }
    state.counters["words"] = static_cast<double>(dictation.wordCount());
    state.counters["kept"] = static_cast<double>(CleanupText::words(once).size());
    if (dictation.restartCount > 0) state.counters["restarts"] = static_cast<double>(dictation.restartCount);
}

void RuleBasedTidyUp200Words(benchmark::State& state) { timeTidyUp(state, transcript(), rules()); }
BENCHMARK(RuleBasedTidyUp200Words)->Unit(benchmark::kMicrosecond);

// Long dictations as a recogniser writes them (no capitals, no
// punctuation): e-mails, chat or notes with fillers, stutters, a restart
// every 40 words or so and phrases said again far apart.
void RuleBasedTidyUpDictation(benchmark::State& state) {
    const auto wordCount = static_cast<std::size_t>(state.range(0));
    timeTidyUp(state, DictationCorpus::generate(wordCount, wordCount, 40, false), {});
}
BENCHMARK(RuleBasedTidyUpDictation)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A long dictation dense with restarts, one every ten words or so: each
// restart looks back only over the words next to its marker, so the tidy-up
// stays linear in the markers.
void RuleBasedTidyUpRestartMarkers(benchmark::State& state) {
    const auto wordCount = static_cast<std::size_t>(state.range(0));
    timeTidyUp(state, DictationCorpus::generate(wordCount + 1, wordCount, 10, false), {});
}
BENCHMARK(RuleBasedTidyUpRestartMarkers)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
