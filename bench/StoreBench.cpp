// The history store's load: writing 100,000 dictations (a heavy user's
// years) in batches, one save each, opening a store that holds them, and
// the check of its indexes at start.
#include "DictationData/History/HistorySql.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/StoreIntegrity.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Store/DictationStore.h"
#include "TestSupport/Files/RunFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace quillotte;

constexpr std::int64_t dictationCount = 100'000;

// A dictation as the session records it: a 30-word transcript in four
// texts, the engines, the timings and the counts.
std::shared_ptr<Dictation> makeDictation(std::int64_t i) {
    static constexpr std::string_view words[] = {"so", "the", "meeting", "moved", "to", "thursday", "and", "we",
                                                 "need", "the", "slides", "by", "then", "please", "send", "notes"};
    std::string raw;
    for (int w = 0; w < 30; ++w) {
        if (w > 0) raw += ' ';
        raw += words[(i + w * 7) % std::size(words)];
    }
    auto d = std::make_shared<Dictation>(Uuid::random(), Date{7.5e8 + double(i) * 60}, "2025-03-05", "Europe/Paris");
    d->set(Dictation::rawTranscript, raw);
    d->set(Dictation::cleanedText, raw + ".");
    d->set(Dictation::insertedText, raw + ".");
    d->set(Dictation::speechEngineIdentifier, std::string("apple.speech-transcriber"));
    d->set(Dictation::cleanupEngineIdentifier, std::string("rule-based"));
    d->set(Dictation::insertionStrategy, std::string("paste"));
    d->set(Dictation::targetBundleIdentifier, std::string("org.kde.kate"));
    d->set(Dictation::appCategory, std::string("prose"));
    d->set(Dictation::insertedWordCount, std::int64_t{30});
    d->set(Dictation::holdDurationMilliseconds, std::int64_t{9000 + i % 1000});
    d->set(Dictation::speechDurationMilliseconds, std::int64_t{8500});
    d->set(Dictation::wordsPerMinute, 211.8);
    d->set(Dictation::sourceDeviceName, std::string("Mac"));
    return d;
}

void writeDictations(ModelContext& context, std::int64_t count, std::int64_t batch) {
    for (std::int64_t i = 0; i < count; ++i) {
        context.insert(makeDictation(i));
        if ((i + 1) % batch == 0 || i + 1 == count)
            if (!context.save()) std::abort();
    }
}

// 100,000 dictations into a new store, `range(0)` to a save.
void WriteDictations(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder();
        state.ResumeTiming();
        {
            auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
            auto context = ModelContext::make(*container);
            writeDictations(**context, dictationCount, state.range(0));
        }
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * dictationCount);
}
BENCHMARK(WriteDictations)->Arg(500)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// One dictation a save, as the history records a finished dictation (each
// save waits for the disk).
void RecordOneDictation(benchmark::State& state) {
    const auto folder = freshFolder();
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
    auto context = ModelContext::make(*container);
    std::int64_t i = 0;
    for (auto _ : state) {
        (*context)->insert(makeDictation(i++));
        if (!(*context)->save()) std::abort();
    }
    context->reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(RecordOneDictation)->Unit(benchmark::kMicrosecond);

// Opening the store of 100,000 dictations: the container (checks of both
// files), a context and the count of rows.
void OpenStore(benchmark::State& state) {
    struct Prepared {
        std::filesystem::path folder = freshFolder();
        Prepared() {
            auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
            auto context = ModelContext::make(*container);
            writeDictations(**context, dictationCount, 1000);
        }
        ~Prepared() { std::filesystem::remove_all(folder); }
    };
    static const Prepared prepared;
    const std::filesystem::path& folder = prepared.folder;
    for (auto _ : state) {
        auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
        auto context = ModelContext::make(*container);
        auto count = (*context)->fetchCount<Dictation>();
        if (!count || *count != dictationCount) std::abort();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(OpenStore)->Unit(benchmark::kMillisecond);

// A store of 100,000 dictations as the history leaves it: with the
// history's own indexes (the day sums, the statistics, the day's rows) and
// its word index filled.
const std::filesystem::path& historyFolder() {
    struct Prepared {
        std::filesystem::path folder = freshFolder();
        Prepared() {
            auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
            {
                auto context = ModelContext::make(*container);
                writeDictations(**context, dictationCount, 1000);
            }
            auto sql = HistorySql::open(**container);
            if (!sql || !(*sql)->refreshIndex()) std::abort();
        }
        ~Prepared() { std::filesystem::remove_all(folder); }
    };
    static const Prepared prepared;
    return prepared.folder;
}

// What the start adds to opening that store: the check of its indexes and
// roll-ups, bounded (every small table whole, the newest rows of the large
// ones), on a connection of its own. It must find nothing.
void CheckStoreAtStart(benchmark::State& state) {
    const std::filesystem::path& folder = historyFolder();
    for (auto _ : state) {
        auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
        if (!container) std::abort();
        if (StoreIntegrity::checkAtStart(**container, HistorySql::largeTables())) std::abort();
    }
}
BENCHMARK(CheckStoreAtStart)->Unit(benchmark::kMillisecond);

// For comparison, SQLite's whole integrity check of the same file: what an
// unbounded check at start would cost.
void CheckWholeStore(benchmark::State& state) {
    const std::filesystem::path& folder = historyFolder();
    for (auto _ : state) {
        auto db = SqliteDatabase::open((folder / "Store" / "Synced.sqlite").string(), SqliteDatabase::Mode::readOnly);
        auto finding = StoreIntegrity::checkWhole(*db);
        if (!finding || finding->found()) std::abort();
    }
}
BENCHMARK(CheckWholeStore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
