// The home page's model over a heavy user's year (100,000 dictations, about
// 270 a day, on a store on disk), and the tray's panel coming on screen.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "Platform/Panel/PanelWindowServices.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Panel/HomePanelController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace quillotte;

constexpr std::int64_t dictationCount = 100'000;

std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

struct Year {
    std::filesystem::path folder = freshFolder();
    ManualScheduler scheduler;
    std::shared_ptr<ModelContainer> container;
    std::shared_ptr<HistoryStore> store;
    TimeZone berlin = *TimeZone::named("Europe/Berlin");
    Date last;
    std::int64_t lastDayCount = 0;

    Year() {
        container = *DictationStore::makeContainer(StoreConfiguration::local(), folder);
        const Calendar calendar = Calendar::gregorian(berlin);
        // 2024-02-29 22:00 UTC: the year ends late on a full day of about
        // 270 dictations, far more than the newest records the page reads.
        const Date start = Date::fromUnixSeconds(1'709'244'000);
        auto context = *ModelContext::make(container);
        std::vector<std::string> keys;
        for (std::int64_t i = 0; i < dictationCount; ++i) {
            const Date at = start.advanced(double(i) * 315.36);
            const std::string key = DayKey::make(at, berlin, calendar).isoString();
            keys.push_back(key);
            auto row = std::make_shared<Dictation>(Uuid::random(), at, key, berlin.identifier());
            const std::string text = "send the notes to the team before the meeting tomorrow " + std::to_string(i);
            row->set(Dictation::rawTranscript, text);
            row->set(Dictation::insertedText, text);
            row->set(Dictation::targetBundleIdentifier, std::string("org.kde.kate"));
            row->set(Dictation::insertedWordCount, std::int64_t{11});
            row->set(Dictation::wordsPerMinute, 150.0 + double(i % 40));
            context->insert(row);
            if ((i + 1) % 1000 == 0 && !context->save()) std::abort();
            last = at;
        }
        if (!context->save()) std::abort();
        context.reset();
        for (const std::string& key : keys) lastDayCount += key == keys.back() ? 1 : 0;
        store = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock(),
                                               [zone = berlin] { return zone; });
        // As in the application, where the store was opened long before:
        // the first read sets up the store's indexes (once per store).
        auto opened = spawn(scheduler.main(), store->dayStatistics(DayKey{2024, 3, 1}));
        scheduler.runUntilIdle();
        if (!opened.isFinished() || !*opened.finishedValue()) std::abort();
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

// One load as the panel and the page start it: 60 records, today's count,
// 5,000 summaries and the insights facts. Checked: the whole of today is
// counted, not only the newest records, and the ring agrees with it.
void HomeModelLoad(benchmark::State& state) {
    Year& y = year();
    auto model = std::make_shared<HomeModel>(homeHistory(y.store), DailyGoal::dictations(3),
                                             [zone = y.berlin] { return zone; });
    for (auto _ : state) {
        auto handle = spawn(y.scheduler.main(), HomeModel::load(model, y.last));
        y.scheduler.runUntilIdle();
        if (!handle.isFinished()) std::abort();
    }
    if (model->todayDictationCount.get() != y.lastDayCount || model->todayWordCount.get() != 11 * y.lastDayCount ||
        !model->facts.get() || model->facts.get()->streak.todayTotals.dictations != y.lastDayCount ||
        model->todayRecords.get().size() != 5 || !model->todayWordsPerMinute.get() ||
        model->latestRecord.get()->createdAt != y.last) {
        state.SkipWithError("the load did not count the whole of today");
        return;
    }
    state.counters["today"] = double(model->todayDictationCount.get());
}
BENCHMARK(HomeModelLoad)->Unit(benchmark::kMillisecond);

// Its parts: the store's two reads and the facts over the summaries.
void HomeReadSummaries(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state) {
        auto handle = spawn(y.scheduler.main(), y.store->recentDictationStats(HomeModel::summaryLimit));
        y.scheduler.runUntilIdle();
        if (!handle.isFinished() || !*handle.finishedValue()) std::abort();
    }
}
BENCHMARK(HomeReadSummaries)->Unit(benchmark::kMillisecond);

// Today's count, checked against the year's last day.
void HomeReadToday(benchmark::State& state) {
    Year& y = year();
    const DayKey today = DayKey::make(y.last, y.berlin, Calendar::gregorian(y.berlin));
    for (auto _ : state) {
        auto handle = spawn(y.scheduler.main(), y.store->dayStatistics(today));
        y.scheduler.runUntilIdle();
        if (!handle.isFinished() || !*handle.finishedValue() ||
            (**handle.finishedValue()).dictationCount != y.lastDayCount)
            std::abort();
    }
}
BENCHMARK(HomeReadToday)->Unit(benchmark::kMillisecond);

// What the summaries cost when they were made from whole records.
void HomeReadRecords5000(benchmark::State& state) {
    Year& y = year();
    for (auto _ : state) {
        auto handle = spawn(y.scheduler.main(), y.store->recentRecords(HomeModel::summaryLimit));
        y.scheduler.runUntilIdle();
        if (!handle.isFinished() || !*handle.finishedValue()) std::abort();
    }
}
BENCHMARK(HomeReadRecords5000)->Unit(benchmark::kMillisecond);

void HomeFacts(benchmark::State& state) {
    Year& y = year();
    auto handle = spawn(y.scheduler.main(), y.store->recentDictationStats(HomeModel::summaryLimit));
    y.scheduler.runUntilIdle();
    const std::vector<SessionSummary> summaries = **handle.finishedValue();
    const DayKey today = DayKey::make(y.last, y.berlin, Calendar::gregorian(y.berlin));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            InsightsFacts::make(summaries, {}, DailyGoal::dictations(3), today, Calendar::gregorian(y.berlin)));
}
BENCHMARK(HomeFacts)->Unit(benchmark::kMillisecond);

class NoWatch final : public platform::PanelWindowServices {
public:
    void preparePanelWindow(platform::NativeWindowId) override {}
    std::vector<platform::DesktopScreen> screens() const override { return {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}}; }
    bool isCompositing() const override { return false; }
    void startWatching(Watch) override {}
    void stopWatching() override {}
    bool isWatching() const override { return false; }
};

// From the click's handler to the panel's windows being shown and placed:
// within one frame (16.7 ms at 60 Hz), the slowest show counted. The
// windows are made ahead, as the application makes them after its start.
// Offscreen.
void PanelShow(benchmark::State& state) {
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillotte-bench-home";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    NoWatch windows;
    MainWindowSelection selection;
    MainWindowView::Factories pages;
    pages.page = [](MainWindowItem) { return new QLabel(QStringLiteral("Home")); };
    pages.settingsBox = [](std::function<void()>) { return new QLabel; };
    HomePanelController::Services services;
    services.windows = &windows;
    services.reducesMotion = [] { return true; };
    HomePanelController panel(selection, pages, services);
    panel.anchorRect = [] { return std::optional<QRect>(QRect(1880, 0, 24, 24)); };
    // As the application does once it has started.
    panel.prepareWindows();
    double slowest = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        panel.show(std::nullopt);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        state.PauseTiming();
        if (!panel.contentWindow()->isVisible() || panel.contentWindow()->geometry().top() != 36) {
            state.SkipWithError("the panel was not shown under the icon");
            return;
        }
        panel.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest;
    if (slowest > 1000.0 / 60) state.SkipWithError("a show took longer than one frame");
}
BENCHMARK(PanelShow)->Unit(benchmark::kMicrosecond);

} // namespace
