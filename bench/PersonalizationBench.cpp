// Mining mishearings over the stored history: the personalization store runs
// this after every twentieth dictation, over up to its history window; here
// over 1,000 dictations to leave room.
#include "DictationCore/Personalization/MishearingMiner.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quillotte;

// Times the miner on made-up text in which every word comes from index arithmetic, not from a
// random source, so each run mines the same input. The terms and dictations are built once, on the
// first request, and shared read-only from then on. The benchmark fetches them before its loop,
// then in each pass mines candidates and derives both the vocabulary and the suggestions from
// them.
struct History {
    std::vector<MishearingMiner::Term> terms;
    std::vector<MishearingMiner::Dictation> dictations;
};

// 40 dictionary terms; 1,000 dictations of 30 words each, every fifth with
// one of a few recurring mishearings of a term, every seventh with the term
// itself written.
const History& history() {
    static const History h = [] {
        History out;
        static constexpr std::string_view names[] = {
            "Tolvane", "Zorbex",  "Kelvo",    "Marisol", "Quillon", "Brevik",  "Ostara",   "Dunmore",
            "Fenwick", "Galvani", "Harrowgate", "Ilsabet", "Jandrow", "Korvath", "Lindqvist", "Moravec",
            "Nerissa", "Orlando", "Pemberton", "Quistor", "Rosalind", "Sandoval", "Tamsin",   "Ulverton",
            "Valdez",  "Whitcombe", "Xandria", "Yardley", "Zeller",  "Abernathy", "Bellamy", "Castellan",
            "Delacroix", "Ellsworth", "Fairbanks", "Greyhaven", "Holloway", "Ingram",  "Jessamine", "Kingsley"};
        for (std::size_t i = 0; i < std::size(names); ++i)
            out.terms.push_back({std::string(names[i]), i % 6 == 0, static_cast<std::int64_t>(i)});

        static constexpr std::string_view misheard[] = {"toll vane", "zormex", "mary sole", "kwill on", "bre vick"};
        static constexpr std::string_view vocabulary[] = {
            "so",   "the",   "meeting", "with", "moved",  "to",      "Thursday", "and",   "we",     "need",
            "the",  "slides", "until",  "then", "please", "send",    "me",       "your",  "notes",  "from",
            "the",  "review", "because", "I",   "think",  "our",     "budget",   "is",    "about",  "over"};
        for (std::size_t d = 0; d < 1000; ++d) {
            std::string raw;
            std::string cleaned;
            for (std::size_t w = 0; w < 30; ++w) {
                // 13 shares no factor with 30, so the 30 positions pick each vocabulary entry
                // once; d * 7 only shifts where the order starts, and the pattern repeats after 30
                // dictations.
                const std::string_view word = vocabulary[(d * 7 + w * 13) % std::size(vocabulary)];
                std::string rawWord(word);
                std::string cleanedWord(word);
                if (w == 12 && d % 5 == 0) {
                    // Here d is a multiple of 5, so d % 5 would stay at 0; dividing first walks
                    // the forms: d = 0, 5, 10 give 0, 1, 2, and d = 25 starts over. A form like
                    // "toll vane" fills one position but is two words, so that raw text has 31
                    // words against 30 cleaned.
                    rawWord = misheard[(d / 5) % std::size(misheard)];
                    cleanedWord = names[(d / 5) % std::size(misheard)];
                } else if (w == 20 && d % 7 == 0) {
                    // Both cases can meet in one dictation, since they sit at different positions:
                    // d = 35 has a mishearing at 12 and "Greyhaven" (35 % 40) at 20.
                    rawWord = cleanedWord = names[d % std::size(names)];
                }
                raw += (w ? " " : "") + rawWord;
                cleaned += (w ? " " : "") + cleanedWord;
            }
            Uuid id;
            // One byte would repeat after 256 dictations; with two, d = 999 becomes 231 and 3.
            id.bytes[0] = static_cast<std::uint8_t>(d);
            id.bytes[1] = static_cast<std::uint8_t>(d >> 8);
            out.dictations.push_back({id, raw + ".", cleaned + "."});
        }
        return out;
    }();
    return h;
}

void BM_MineMishearings(benchmark::State& state) {
    const History& h = history();
    const std::unordered_set<std::string> known = {"toll", "vane", "mary", "sole", "on"};
    for (auto _ : state) {
        auto candidates = MishearingMiner::mine(h.terms, h.dictations);
        auto words = MishearingMiner::vocabulary(candidates);
        auto suggestions = MishearingMiner::suggestions(candidates, known, {}, 5);
        benchmark::DoNotOptimize(words);
        benchmark::DoNotOptimize(suggestions);
    }
    // Counts dictations, not passes, so the reported rate is dictations mined per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(h.dictations.size()));
}
BENCHMARK(BM_MineMishearings)->Unit(benchmark::kMillisecond);

} // namespace
