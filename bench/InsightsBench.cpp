// Insights over a heavy user's year: 50,000 dictations over 365 days.
#include "DictationCore/Insights/Apps/AppGroupShare.h"
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Facts/InsightsMoments.h"
#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Weeks/WeeklyAccuracy.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace quillotte;

// Times the insights calculations in memory, over one generated year. year() builds it on first
// use and hands out a const reference, so the three benchmarks read the same data and the building
// stays outside their timed loops. Their results go to DoNotOptimize, which keeps the compiler
// from dropping the work.
struct Year {
    Calendar calendar = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    // Has to match the last day generated below: 365 days from 2025-01-01 end on 2025-12-31.
    DayKey today{2025, 12, 31};
    std::vector<SessionSummary> summaries;
    std::vector<CorrectionSpan> corrections;
};

const Year& year() {
    static const Year data = [] {
        Year y;
        const char* apps[] = {"com.apple.mail", "com.tinyspeck.slackmacgap", "com.anthropic.claudefordesktop",
                              "org.gnome.Terminal", "md.obsidian", "org.example.unknown"};
        // The fixed seed gives the same year on every run with the same standard library; the
        // distributions may give other values with another one.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> words(3, 220);
        std::uniform_int_distribution<int> app(0, 5);
        std::uniform_int_distribution<int> hour(7, 23);
        std::uniform_real_distribution<double> speed(80, 190);
        DayKey day{2025, 1, 1};
        for (int d = 0; d < 365; ++d) {
            // A few days off, so the streak walk sees gaps and rest days.
            const int count = (d % 29 == 5 || d % 53 == 11) ? 0 : 145;
            // The days off are 20 of the 365, and 345 days of 145 would make 50,025. The cap
            // therefore cuts the last day to 120, and the total is exactly 50,000.
            for (int i = 0; i < count && y.summaries.size() < 50'000; ++i) {
                SessionSummary s;
                s.dayKey = day;
                s.hourOfDay = hour(random);
                s.bundleIdentifier = apps[app(random)];
                s.insertedWordCount = words(random);
                // Every tenth dictation is left without a speed, 15 on a full day of 145, so the
                // calculations also meet missing values.
                if (i % 10 != 0) s.wordsPerMinute = speed(random);
                s.wasCorrected = i % 7 == 0;
                // A corrected dictation has two errors against its own word count; the others add
                // zero to both sums.
                s.correctionErrors = s.wasCorrected ? 2 : 0;
                s.correctionReferenceWords = s.wasCorrected ? s.insertedWordCount : 0;
                y.summaries.push_back(std::move(s));
            }
            day = day.next(y.calendar);
        }
        // Every third span takes the second pair, 167 of the 500.
        for (int i = 0; i < 500; ++i) {
            CorrectionSpan span;
            span.before = i % 3 ? "teh recieve definately" : "Their colour";
            span.after = i % 3 ? "the receive definitely" : "There color";
            y.corrections.push_back(std::move(span));
        }
        return y;
    }();
    return data;
}

void BM_InsightsFacts(benchmark::State& state) {
    const auto& y = year();
    for (auto _ : state) {
        auto facts = InsightsFacts::make(y.summaries, y.corrections,
                                         DailyGoal::words(500), y.today, y.calendar);
        benchmark::DoNotOptimize(facts);
    }
    state.counters["summaries"] = static_cast<double>(y.summaries.size());
}
BENCHMARK(BM_InsightsFacts)->Unit(benchmark::kMillisecond);

void BM_MomentOfANewDictation(benchmark::State& state) {
    const auto& y = year();
    // A copy, so the change below leaves the shared year alone; the list still ends with the
    // original dictation.
    SessionSummary latest = y.summaries.back();
    // A set length, so the dictation does not depend on the random word count drawn for the last
    // summary.
    latest.insertedWordCount = 80;
    for (auto _ : state) {
        auto moment = InsightsMoments::moment(latest, y.summaries, DailyGoal::words(500), y.calendar);
        benchmark::DoNotOptimize(moment);
    }
}
BENCHMARK(BM_MomentOfANewDictation)->Unit(benchmark::kMillisecond);

void BM_AppGroupSharesAndWeeklyAccuracy(benchmark::State& state) {
    const auto& y = year();
    // Both calculations share one loop, so the reported time is their sum.
    for (auto _ : state) {
        auto shares = Statistics::appGroupShares(y.summaries);
        auto weeks = WeeklyAccuracy::fromSummaries(y.summaries, Statistics::minimumCorrectedSessionsPerWeek, y.calendar);
        benchmark::DoNotOptimize(shares);
        benchmark::DoNotOptimize(weeks);
    }
}
BENCHMARK(BM_AppGroupSharesAndWeeklyAccuracy)->Unit(benchmark::kMillisecond);

} // namespace
