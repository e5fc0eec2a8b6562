// The Insights page's snapshot over a year of 100,000 dictations, computed
// off the main thread as the insights model does (a thread of its own here),
// within 50 ms. Every run checks what it computed against the year's own
// counts: all 100,000 dictations, their words, the longest streak.
#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace quillotte;

// Builds a year whose right answers are known and measures one snapshot of it at a time. While
// year() generates the summaries it also adds up their words and tracks the longest run of active
// days; the benchmark compares each snapshot with these, so a fast but wrong result is reported as
// an error. The calculation runs on a worker thread that takes its own time and is joined before
// its results are read. The time limit ends up as a counter and does not fail the run.
constexpr std::size_t dictations = 100'000;
constexpr double budgetMilliseconds = 50;

struct Year {
    Calendar calendar = Calendar::gregorian(*TimeZone::named("America/New_York"));
    DayKey today;
    std::vector<SessionSummary> summaries;
    std::vector<CorrectionSpan> corrections;
    std::vector<std::string> texts;
    std::int64_t words = 0;
    std::int64_t longestRun = 0;
};

const Year& year() {
    static const Year data = [] {
        Year y;
        const char* apps[] = {"org.mozilla.firefox",  "org.gnome.Evolution", "com.slack.Slack",
                              "org.gnome.TextEditor", "org.gnome.Terminal",  "org.example.unknown"};
        std::mt19937 random(11);
        std::uniform_int_distribution<int> words(3, 120);
        std::uniform_int_distribution<int> app(0, 5);
        std::uniform_int_distribution<int> hour(7, 23);
        std::uniform_real_distribution<double> speed(80, 190);
        DayKey day{2025, 3, 1};
        std::int64_t run = 0;
        std::size_t activeDays = 0;
        // Counted ahead, because each day's share depends on it: 33 cycles of eleven days have 9
        // active days each and the two days left over are active too, 299 in all.
        for (int d = 0; d < 365; ++d) activeDays += (d % 11 == 7 || d % 11 == 8) ? 0 : 1;
        for (int d = 0; d < 365; ++d) {
            // Two days off every eleven: no rest day bridges them.
            const bool active = !(d % 11 == 7 || d % 11 == 8);
            run = active ? run + 1 : 0;
            // Runs carry over from one cycle to the next: the first, days 0 to 6, is 7 long, but
            // days 9 to 17 make 9, the longest of the year.
            y.longestRun = std::max(y.longestRun, run);
            // The added one rounds the share up: 100,000 / 299 gives 334, which would reach only
            // 99,866. With 335 a day the cap leaves 170 for the last day, so no active day stays
            // empty and the run counted above matches the summaries.
            const std::size_t perDay = dictations / activeDays + 1;
            for (std::size_t i = 0; active && i < perDay && y.summaries.size() < dictations; ++i) {
                SessionSummary s;
                s.dayKey = day;
                s.hourOfDay = hour(random);
                s.bundleIdentifier = apps[app(random)];
                s.insertedWordCount = words(random);
                y.words += s.insertedWordCount;
                if (i % 10 != 0) s.wordsPerMinute = speed(random);
                s.wasCorrected = i % 7 == 0;
                s.correctionErrors = s.wasCorrected ? 2 : 0;
                s.correctionReferenceWords = s.wasCorrected ? s.insertedWordCount : 0;
                y.summaries.push_back(std::move(s));
            }
            // Set before the day moves on, so it ends as the last day generated, 2026-02-28, which
            // is an active one.
            y.today = day;
            day = day.next(y.calendar);
        }
        for (int i = 0; i < 2000; ++i) {
            CorrectionSpan span;
            span.before = i % 3 ? "teh recieve definately" : "their colour";
            span.after = i % 3 ? "the receive definitely" : "there color";
            y.corrections.push_back(std::move(span));
        }
        const char* sentences[] = {"send the report to the team before lunch and ask about the budget",
                                   "can you check whether the build passed on the main branch",
                                   "remind me to call the dentist tomorrow morning"};
        for (int i = 0; i < 500; ++i) y.texts.emplace_back(sentences[i % 3]);
        return y;
    }();
    return data;
}

void BM_InsightsSnapshotOfAYear(benchmark::State& state) {
    const Year& y = year();
    // After an error reported here the loop below runs no iterations.
    if (y.summaries.size() != dictations) state.SkipWithError("the year does not hold 100,000 dictations");
    double slowest = 0;
    for (auto _ : state) {
        InsightsSnapshot snapshot;
        double seconds = 0;
        // The lambda writes to locals by reference; that holds because join() comes before they
        // are read or go out of scope.
        std::thread worker([&] {
            // The clock is read inside the thread, so starting and joining it are not counted.
            const auto start = std::chrono::steady_clock::now();
            snapshot = InsightsSnapshot::make(y.summaries, y.corrections, y.texts, DailyGoal::dictations(1), y.today,
                                              40, InsightsSnapshot::heatmapWeeks, y.calendar, 3600.0 * 200);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        worker.join();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1000);
        // Compared after the time was taken, so the checks cost the measurement nothing.
        if (snapshot.totalDictations != std::int64_t(dictations) || snapshot.totalWords != y.words ||
            snapshot.longestStreak != y.longestRun || snapshot.heatmap.size() != 182) {
            state.SkipWithError("the snapshot does not count the whole year");
            break;
        }
    }
    state.counters["dictations"] = double(y.summaries.size());
    state.counters["slowest_ms"] = slowest;
    // Judged by the slowest of the 20 runs, not their mean; exactly 50 ms still counts as within.
    state.counters["within_50ms"] = slowest <= budgetMilliseconds ? 1 : 0;
}
BENCHMARK(BM_InsightsSnapshotOfAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
