// A heavy user's year in the history: 100,000 dictations (about 270 a day)
// of 10 to 60 words each, written, read, searched and rolled up through the
// history store, on a store on disk.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "TestSupport/Files/RunFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quillotte;

constexpr std::int64_t dictationCount = 100'000;
constexpr std::int64_t corrected = 2'000; // one dictation in fifty was fixed by hand

// Everyday words, most frequent first (they are drawn with Zipf weights), and
// a tail of names and products that show up now and then.
constexpr std::string_view commonWords[] = {
    "the",     "to",        "and",       "a",        "of",       "i",        "we",       "you",    "it",       "is",
    "that",    "for",       "on",        "in",       "this",     "with",     "be",       "can",    "so",       "just",
    "have",    "will",      "me",        "my",       "at",       "not",      "but",      "are",    "do",       "if",
    "send",    "please",    "meeting",   "today",    "tomorrow", "think",    "need",     "let",    "know",     "about",
    "email",   "time",      "call",      "thanks",   "review",   "project",  "update",   "week",   "team",     "draft",
    "notes",   "check",     "back",      "next",     "monday",   "friday",   "slides",   "budget", "client",   "report",
    "later",   "morning",   "afternoon", "quick",    "question", "schedule", "deadline", "moved",  "thursday", "agenda",
    "invoice", "design",    "release",   "feedback", "branch",   "merge",    "test",     "build",  "fix",      "issue",
    "server",  "deploy",    "coffee",    "lunch",    "dinner",   "train",    "flight",   "hotel",  "doctor",   "kids",
    "school",  "groceries", "birthday",  "weekend",  "garden",   "music",    "book",     "movie"};
constexpr std::string_view rareWords[] = {"Zürich", "Kubernetes",   "Tolvane",   "Okonkwo",     "Reykjavík",
                                          "Zorbex", "Quillfeather", "Marrakesh", "Hrafnhildur", "Vantablack"};

struct Corpus {
    std::mt19937 random{20240309};
    std::discrete_distribution<std::size_t> common;
    Corpus() {
        std::vector<double> weights;
        for (std::size_t i = 0; i < std::size(commonWords); ++i) weights.push_back(1.0 / double(i + 1));
        common = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }
    std::string sentence() {
        const int words = 10 + int(random() % 51);
        std::string text;
        for (int w = 0; w < words; ++w) {
            if (w > 0) text += ' ';
            if (random() % 400 == 0)
                text += rareWords[random() % std::size(rareWords)];
            else
                text += commonWords[common(random)];
        }
        return text;
    }
};

template <class T>
T await(ManualScheduler& scheduler, Task<T> task) {
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    if (!handle.isFinished()) std::abort();
    return *handle.finishedValue();
}

// The year on disk, written once per run: a year back from 2025-03-01, rows
// as the history records them (day keys in Europe/Berlin).
struct Year {
    std::filesystem::path folder = freshFolder();
    ManualScheduler scheduler;
    std::shared_ptr<ModelContainer> container;
    std::unique_ptr<HistoryStore> store;
    double indexFillSeconds = 0;
    // Every row written, oldest first, with its folded current text: what
    // the searches are checked against.
    struct Written {
        Uuid identifier;
        std::string folded;
    };
    std::vector<Written> written;

    Year() {
        container = *DictationStore::makeContainer(StoreConfiguration::local(), folder);
        const TimeZone berlin = *TimeZone::named("Europe/Berlin");
        const Calendar calendar = Calendar::gregorian(berlin);
        const Date start = Date::fromUnixSeconds(1'709'251'200); // 2024-03-01
        Corpus corpus;
        auto context = *ModelContext::make(container);
        for (std::int64_t i = 0; i < dictationCount; ++i) {
            const Date at = start.advanced(double(i) * 315.36); // a year over 100,000
            const Uuid identifier = Uuid::random();
            auto row = std::make_shared<Dictation>(identifier, at, DayKey::make(at, berlin, calendar).isoString(),
                                                   berlin.identifier());
            std::string text = corpus.sentence();
            if (i % 10'000 == 5) text += " Hrafnkelsdottir"; // ten dictations in the year
            if (i < 3) text += " zquid";                     // only the three oldest
            if (i == 3) text += " jx";                       // ends the fourth oldest only
            row->set(Dictation::rawTranscript, text);
            row->set(Dictation::cleanedText, text);
            row->set(Dictation::insertedText, text);
            const bool fixed = i % (dictationCount / corrected) == 0;
            if (fixed) {
                row->set(Dictation::finalText, text + " thanks");
                row->set(Dictation::finalTextUpdatedAt, std::optional<Date>(at.advanced(30)));
                row->set(Dictation::wordsCorrectedCount, std::int64_t{1});
            }
            written.push_back({identifier, WordTokenizer::foldedWords(fixed ? text + " thanks" : text)});
            row->set(Dictation::targetBundleIdentifier, std::string("org.kde.kate"));
            row->set(Dictation::speechEngineIdentifier, std::string("apple.speech-transcriber"));
            row->set(Dictation::insertedWordCount, std::int64_t(std::count(text.begin(), text.end(), ' ') + 1));
            row->set(Dictation::speechDurationMilliseconds, std::int64_t{9000});
            row->set(Dictation::wordsPerMinute, 180.0);
            context->insert(row);
            if ((i + 1) % 1000 == 0 && !context->save()) std::abort();
        }
        context.reset();
        store = std::make_unique<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock(),
                                               [berlin] { return berlin; });
        // The first search fills the word index from the rows.
        const auto began = std::chrono::steady_clock::now();
        if (!await(scheduler, store->filteredRecords("warm", 1))) std::abort();
        indexFillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!await(scheduler, store->rebuildDailyRollups("Mac", Date::fromUnixSeconds(1'740'787'200)))) std::abort();
    }
    ~Year() {
        store.reset();
        container.reset();
        std::filesystem::remove_all(folder);
    }
};

Year& year() {
    static Year y;
    return y;
}

// The newest `limit` rows whose folded current text holds the folded
// query, newest first: the answer a search must give.
std::vector<Uuid> newestMatches(const Year& y, const char* query, std::size_t limit) {
    const std::string folded = WordTokenizer::foldedWords(query);
    std::vector<Uuid> newest;
    for (auto row = y.written.rbegin(); row != y.written.rend() && newest.size() < limit; ++row)
        if (row->folded.find(folded) != std::string::npos) newest.push_back(row->identifier);
    return newest;
}

// Why the rows a search gave are not `answer`; nothing when they are.
std::optional<std::string> wrongRows(const std::vector<DictationRecord>& records, const std::vector<Uuid>& answer) {
    if (records.size() != answer.size())
        return std::to_string(records.size()) + " rows, where the year holds " + std::to_string(answer.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].identifier != answer[i])
            return "row " + std::to_string(i) + " is not match " + std::to_string(i + 1) +
                   " from the newest: " + records[i].currentText();
    return std::nullopt;
}

// Each search is checked against what the year holds: the common queries
// fill the page of 200, the rare ones find exactly their rows, and the rows
// are the newest that hold the query, newest first.
void Search(benchmark::State& state, const char* query, std::size_t expected) {
    Year& y = year();
    const std::vector<Uuid> answer = newestMatches(y, query, 200);
    std::size_t found = 0;
    for (auto _ : state) {
        auto records = await(y.scheduler, y.store->filteredRecords(query, 200));
        if (!records) std::abort();
        found = records->size();
        if (found != expected) {
            state.SkipWithError(("\"" + std::string(query) + "\" found " + std::to_string(found) + " rows, not " +
                                 std::to_string(expected))
                                    .c_str());
            return;
        }
        if (const auto wrong = wrongRows(*records, answer)) {
            state.SkipWithError(("\"" + std::string(query) + "\": " + *wrong).c_str());
            return;
        }
    }
    state.counters["found"] = double(found);
    state.counters["indexFill_s"] = y.indexFillSeconds;
}
// A word in one dictation in five, a phrase in one in twenty-five, names in
// one in a hundred, a name in ten dictations of the year, a word that never
// occurs, a query too short for a trigram that nothing holds, one that only
// the oldest dictations hold and one that only ends an old dictation.
BENCHMARK_CAPTURE(Search, commonWord, "meeting", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, phrase, "send the", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, name, "vantablack", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, nameWithAccent, "ZURICH", 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, rareName, "hrafnkelsdottir", 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, absentWord, "xylophone", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, twoLetters, "qz", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, twoLettersOnlyInTheOldest, "zq", 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, twoLettersEndingAnOldText, "jx", 1)->Unit(benchmark::kMillisecond);

// The statistics the insights and the home panel read.
void RecentDictationStats(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state)
        if (!await(y.scheduler, y.store->recentDictationStats(5000))) std::abort();
}
BENCHMARK(RecentDictationStats)->Unit(benchmark::kMillisecond);

void HistoryTotalsFromRollups(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state) {
        auto totals = await(y.scheduler, y.store->historyTotals());
        if (!totals || totals->dictations != dictationCount) std::abort();
    }
}
BENCHMARK(HistoryTotalsFromRollups)->Unit(benchmark::kMillisecond);

void RebuildDailyRollups(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state)
        if (!await(y.scheduler, y.store->rebuildDailyRollups("Mac", Date::fromUnixSeconds(1'740'787'200))))
            std::abort();
}
BENCHMARK(RebuildDailyRollups)->Unit(benchmark::kMillisecond);

void CorrectionsOfNinetyDays(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state)
        if (!await(y.scheduler, y.store->correctionsSince(Date::fromUnixSeconds(1'733'011'200)))) std::abort();
}
BENCHMARK(CorrectionsOfNinetyDays)->Unit(benchmark::kMillisecond);

void RecentRecords(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state)
        if (!await(y.scheduler, y.store->recentRecords(60))) std::abort();
}
BENCHMARK(RecentRecords)->Unit(benchmark::kMillisecond);

// One finished dictation as the session records it (one save that waits
// for the disk, and its entry in the word index), then the roll-ups.
void RecordAndRollUp(benchmark::State& state) {
    Year& y = year();
    Corpus corpus;
    for (auto _ : state) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = Date::fromUnixSeconds(1'740'787'200);
        draft.timeZone = *TimeZone::named("Europe/Berlin");
        draft.insertedText = corpus.sentence();
        draft.holdDuration = seconds(9);
        y.written.push_back({draft.identifier, WordTokenizer::foldedWords(draft.insertedText)});
        if (!await(y.scheduler, y.store->recordDictation(draft))) std::abort();
        if (!await(y.scheduler, y.store->rebuildDailyRollups("Mac", draft.createdAt))) std::abort();
    }
}
BENCHMARK(RecordAndRollUp)->Unit(benchmark::kMillisecond);

void ExportTenThousand(benchmark::State& state) {
    Year& y = year();
    const auto format = static_cast<HistoryExportFormat>(state.range(0));
    for (auto _ : state)
        if (!await(y.scheduler, y.store->exportHistory(format, 10'000))) std::abort();
    state.SetLabel(std::string(caseName(format)));
}
BENCHMARK(ExportTenThousand)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
