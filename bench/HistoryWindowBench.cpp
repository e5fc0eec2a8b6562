// The History page over 100,000 stored dictations on disk: opening it to its
// first rows drawn (the newest 500 read through the store, grouped, laid out
// and painted), and one keystroke in its search to the list drawn again.
// Each run checks what it drew: the newest dictation heads the list, and the
// search leaves exactly the loaded dictations that hold the word.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"
#include "DictationUI/History/HistoryListView.h"
#include "DictationUI/History/HistorySearchRow.h"
#include "DictationUI/History/HistorySplitView.h"
#include "DictationUI/Kit/Fonts.h"
#include "ZudavavozIze/History/HistoryPage.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"

#include "DictationCore/Insights/Days/DayKey.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "TestSupport/Files/RunFolder.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace quillotte;

// Times the real page widgets against a store that is filled once and then shared. The first call
// to year() writes the dictations through a model context, then opens a HistoryStore over the same
// container, and both benchmarks build their page from its services(). After the page is shown or
// the search text is set, settle() drives the scheduler and Qt's events by hand, so that the load
// or search is done before the viewport is painted and the state compared. ensureApplication() has
// to come first, since widgets need a QApplication.
constexpr std::int64_t stored = 100'000;
// Only the second sentence holds "thursday", and the search benchmark rests on that. Row i gets it
// when i % 8 is 1, so the newest 500 rows, 99,500 to 99,999, hold it 62 times: 99,505, 99,513 and
// so on to 99,993.
constexpr const char* sentences[] = {
    "send the budget to the client before friday",
    "lunch moved to thursday at noon",
    "can we move the meeting to tomorrow morning",
    "the release branch is ready for review",
    "pick up groceries and coffee on the way home",
    "thanks for the quick feedback on the slides",
    "the flight lands at nine so dinner at ten",
    "please check the invoice from the hotel",
};

// The platform variable has to be set before the QApplication is built, which reads it then. A
// value already in the environment wins over offscreen.
void ensureApplication() {
    if (QApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication refers to argc and argv for its whole life, so they are static and outlast this
    // call.
    static int argc = 1;
    static char name[] = "quillotte-bench-historywindow";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    Fonts::load();
}

// The dictations on disk, one every five minutes back from 2025-03-01.
struct StoredYear {
    std::filesystem::path folder;
    // Declared before the container and the store, so it is destroyed after them: the store works
    // on a strand and a clock taken from it.
    ManualScheduler scheduler;
    std::shared_ptr<ModelContainer> container;
    std::shared_ptr<HistoryStore> store;

    StoredYear() {
        folder = freshFolder();
        container = *DictationStore::makeContainer(StoreConfiguration::local(), folder);
        const TimeZone zone = TimeZone::utc();
        const Calendar calendar = Calendar::gregorian(zone);
        auto context = *ModelContext::make(container);
        for (std::int64_t i = 0; i < stored; ++i) {
            // Row 99,999 is the newest, 300 seconds before midnight UTC (2025-02-28 23:55); row 0
            // lies 30,000,000 seconds, about 347 days, before that midnight.
            const Date at = Date::fromUnixSeconds(1'740'787'200 - double(stored - i) * 300);
            auto row = std::make_shared<Dictation>(Uuid::random(), at, DayKey::make(at, zone, calendar).isoString(),
                                                   zone.identifier());
            // The row number makes each text unique, and the opening benchmark recognises the
            // newest row by it.
            const std::string text = std::string(sentences[i % std::size(sentences)]) + " " + std::to_string(i);
            row->set(Dictation::rawTranscript, text);
            row->set(Dictation::insertedText, text);
            row->set(Dictation::targetBundleIdentifier, std::string("org.kde.kate"));
            // Spaces plus one, the number included: "lunch moved to thursday at noon 1" has six
            // spaces and counts seven words.
            row->set(Dictation::insertedWordCount, std::int64_t(std::count(text.begin(), text.end(), ' ') + 1));
            context->insert(row);
            // Nothing is saved after the loop, so the row count has to stay a multiple of 2,000
            // for the last batch to reach the disk.
            if ((i + 1) % 2000 == 0 && !context->save()) std::abort();
        }
        context.reset();
        store = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    }
    ~StoredYear() {
        // The store and the container are let go before the folder they use is removed.
        store.reset();
        container.reset();
        std::filesystem::remove_all(folder);
    }

    HistoryPage::Services services() {
        HistoryPage::Services s;
        s.model.backend = HistoryStoreBackend::over(store);
        // The page's clock stands still five minutes after the newest row, so what it shows does
        // not shift with the day of the run.
        s.model.now = [] { return Date::fromUnixSeconds(1'740'787'200); };
        s.model.timeZone = &TimeZone::utc;
        s.main = &scheduler.main();
        s.appName = [](const std::string&) { return std::string("Kate"); };
        return s;
    }
    void settle() {
        // Scheduler work can post Qt events, and those can start more scheduler work, so the two
        // are drained in turn. Three rounds is a fixed number, not a wait for idleness: a longer
        // chain of steps needs more.
        for (int i = 0; i < 3; ++i) {
            scheduler.runUntilIdle();
            QApplication::processEvents();
        }
    }
};

StoredYear& year() {
    static StoredYear y;
    return y;
}

std::size_t rowsOf(const HistoryListState& list) {
    std::size_t rows = 0;
    for (const auto& section : list.sections) rows += section.rows.size();
    return rows;
}

void OpenToFirstRowsDrawn(benchmark::State& state) {
    ensureApplication();
    StoredYear& y = year();
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(HistoryPage::make(y.services()));
        page->resize(1080, 720);
        page->show();
        y.settle();
        auto* view = static_cast<HistorySplitView*>(page.get());
        // repaint() paints at once, inside the timed loop, where update() would only queue the
        // painting.
        view->list()->viewport()->repaint();
        const auto& list = view->state().list;
        // The count is compared first: an empty list gives 0, and front() is not reached.
        if (rowsOf(list) != 500 || list.sections.front().rows.front().preview.find(std::to_string(stored - 1)) ==
                                       std::string::npos) {
            state.SkipWithError("the list does not start with the newest 500 dictations");
            return;
        }
    }
}
BENCHMARK(OpenToFirstRowsDrawn)->Unit(benchmark::kMillisecond);

void SearchKeystrokeToListDrawn(benchmark::State& state) {
    ensureApplication();
    StoredYear& y = year();
    std::unique_ptr<QWidget> page(HistoryPage::make(y.services()));
    page->resize(1080, 720);
    page->show();
    y.settle();
    auto* view = static_cast<HistorySplitView*>(page.get());
    QLineEdit* field = view->search()->field();
    // Typing the last letter of "thursday", then taking it back.
    const QString queries[] = {QStringLiteral("thursday"), QStringLiteral("thursda")};
    // The expected count comes from the loaded records, not from the list being checked. One count
    // serves both queries, because "thursda" occurs only within "thursday".
    std::size_t holding = 0;
    for (const auto& record : HistoryPage::modelOf(page.get())->records.get())
        holding += record.insertedText.find("thursda") != std::string::npos;
    std::size_t turn = 0;
    for (auto _ : state) {
        // The text has to differ on each turn: a QLineEdit given the text it already holds reports
        // no change.
        field->setText(queries[turn++ % 2]);
        y.settle();
        view->list()->viewport()->repaint();
        // Zero is refused, as an empty load would otherwise match an empty list and pass.
        if (holding == 0 || rowsOf(view->state().list) != holding) {
            state.SkipWithError("the search did not leave the dictations that hold the word");
            return;
        }
    }
    state.counters["rows"] = double(rowsOf(view->state().list));
}
BENCHMARK(SearchKeystrokeToListDrawn)->Unit(benchmark::kMillisecond);

} // namespace
