// The home page's model over a heavy user's year (100,000 dictations, about
// 270 a day, on a store on disk), and the tray's panel coming on screen on
// the test desktop.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "Platform/Panel/X11PanelWindowServices.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "TestSupport/Files/RunFolder.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Panel/HomePanelController.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace quillotte;

constexpr std::int64_t dictationCount = 100'000;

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
    auto model = std::make_shared<HomeModel>(HistoryStoreBackend::over(y.store), DailyGoal::dictations(3),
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

// Where the X server has a window: whether it is viewable, and its top left
// corner on the screen.
struct ServerWindow {
    bool viewable = false;
    QPoint topLeft;
};
ServerWindow onServer(Display* display, WId id) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, Window(id), &attributes)) return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, Window(id), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {attributes.map_state == IsViewable, QPoint(x, y)};
}

// From the click's handler to the panel's content window being viewable
// under the icon on the X server: within one frame (16.7 ms at 60 Hz), the
// slowest show counted. The application's own window services (the X11
// watch for presses, activations and the icon) and its pages, on the test
// desktop; the windows are made ahead, so that the show alone is timed (the
// application makes them at its first show). Needs the test desktop:
//   scripts/with-desktop.sh build/bench/quillotte-bench-home --benchmark_filter=PanelShow
void PanelShow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || !std::getenv("QUILLOTTE_DESKTOP")) {
        state.SkipWithError("no test desktop: run it inside scripts/with-desktop.sh");
        return;
    }
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quillotte-bench-home";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    static platform::QtMainExecutor main;
    auto windows = platform::X11PanelWindowServices::create(main);
    Display* display = XOpenDisplay(nullptr);
    if (!windows || !display) {
        state.SkipWithError("the panel's window services did not start");
        return;
    }
    static AppSettings settings{SettingsStore::inMemory()};
    MainWindowSelection selection;
    HomePanelController::Services services;
    services.windows = windows->get();
    services.reducesMotion = [] { return true; };
    HomePanelController panel(selection, ShellPages::factories(settings), services);
    const QRect icon(1200, 0, 24, 24);
    panel.anchorRect = [icon] { return std::optional<QRect>(icon); };
    // As the application does once it has started.
    panel.prepareWindows();
    const auto shownUnderTheIcon = [&] {
        const ServerWindow window = onServer(display, panel.contentWindow()->winId());
        return window.viewable && window.topLeft.y() >= icon.bottom() &&
               window.topLeft.y() == panel.contentWindow()->geometry().top();
    };
    const auto hiddenOnServer = [&] { return !onServer(display, panel.contentWindow()->winId()).viewable; };
    // Until the server shows (or hides) the window; false after two seconds.
    const auto pumpUntil = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return true;
    };
    double slowest = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        panel.show(std::nullopt);
        const bool shown = pumpUntil(shownUnderTheIcon);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("the panel was not shown under the icon");
            XCloseDisplay(display);
            return;
        }
        panel.hide();
        if (!pumpUntil(hiddenOnServer)) {
            state.SkipWithError("the panel did not go");
            XCloseDisplay(display);
            return;
        }
        state.ResumeTiming();
    }
    XCloseDisplay(display);
    state.counters["slowest_ms"] = slowest;
    if (slowest > 1000.0 / 60) {
        const std::string message = "the slowest show took " + std::to_string(slowest) + " ms, longer than one frame";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(PanelShow)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
