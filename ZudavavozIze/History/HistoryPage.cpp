/*
 * Builds the history page and keeps its view in step with its model. The make function wires the
 * view's actions to the model and the services, then hangs a PageBinding on the view to hold the
 * model, engines and subscriptions. A change in a followed model field queues a refresh on the
 * event loop, which builds a whole new state through stateOf, listStateOf and detailStateOf and
 * gives it to the view. User actions go the other way: they change the model, start a task on the
 * main executor or call a service, and changes to followed fields come back through the
 * subscriptions.
 */
#include "ZudavavozIze/History/HistoryPage.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Words/WordDiff.h"
#include "DictationUI/History/HistorySplitView.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "ZudavavozIze/Session/SessionHistoryRecorder.h"

#include <fmt/format.h>

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <cmath>

namespace quillotte {

namespace {

constexpr const char* bindingName = "historyModel";

std::string orNotRecorded(const std::string& value) { return value.empty() ? "Not recorded" : value; }

// Zero or less means no measurement: 240 gives "240 ms", 0 gives "Not measured".
std::string millisecondsText(std::int64_t value) {
    return value > 0 ? fmt::format("{} ms", value) : std::string("Not measured");
}

std::string secondsText(std::int64_t milliseconds) { return fmt::format("{:.1f} s", double(milliseconds) / 1000.0); }

// A stored value that names no known category reads as "Not recorded" and does not fail.
std::string kindName(const DictationRecord& record) {
    const auto kind = appCategoryFromStoredRawValue(record.appCategory);
    return kind ? std::string(quillotte::title(*kind)) : std::string("Not recorded");
}

// The empty identifier is settled before the service is asked, so the service gets none from here;
// without a service the identifier itself is shown.
std::string appNameOf(const HistoryPage::Services& s, const std::string& identifier) {
    if (identifier.empty()) return "No app recorded";
    return s.appName ? s.appName(identifier) : identifier;
}

// Keeps the model, the engines and the subscriptions for as long as the view lives.
class PageBinding final : public QObject {
public:
    PageBinding(std::shared_ptr<HistoryViewModel> model, HistoryPage::Services services, QObject* parent)
        : QObject(parent), model(std::move(model)), services(std::move(services)) {}
    std::shared_ptr<HistoryViewModel> model;
    HistoryPage::Services services;
    std::vector<ReCleanEngineOption> engines;
    std::vector<std::string> engineNames;
    // Declared after the model, so these are destroyed before the binding lets go of the model
    // they observe.
    std::vector<Subscription> subscriptions;
    Subscription historyWatch;
    // True while a refresh is waiting in the event loop; further changes then add no second one.
    bool scheduled = false;
    // A flag of its own, because an empty engine list is a valid answer and is not asked for
    // again.
    bool enginesMade = false;

    // Engines and names share one order, so an index into the names shown by the view picks the
    // matching entry of engines.
    void ensureEngines() {
        if (enginesMade) return;
        enginesMade = true;
        if (services.engineOptions) engines = services.engineOptions();
        for (const auto& option : engines) engineNames.push_back(option.displayName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The load is started on the main executor and not waited for; the event then goes on to
        // the view through the base filter.
        if (event->type() == QEvent::Show && services.main && services.loadsWhenShown)
            spawnDetached(*services.main, model->load());
        return QObject::eventFilter(watched, event);
    }
};

template <class F>
void run(PageBinding* binding, F&& makeTask) {
    if (binding->services.main) spawnDetached(*binding->services.main, makeTask(*binding->model));
}

} // namespace

void HistoryPage::copyTextToPasteboard(platform::Pasteboard& pasteboard, const std::string& text) {
    // Returns before the clearing, so an empty text leaves the pasteboard as it was.
    if (text.empty()) return;
    pasteboard.clearContents();
    platform::PasteboardItem item;
    item.set(std::string(platform::Pasteboard::plainTextType), text);
    (void)pasteboard.writeItems({item});
}

HistoryListState HistoryPage::listStateOf(const std::vector<HistoryDayGroup>& groups,
                                          const std::optional<Uuid>& selected, const DayKey& today,
                                          const Calendar& calendar, const HistoryGrouping::AppName& appName,
                                          const std::string& locale) {
    HistoryListState list;
    if (selected) list.selected = selected->string();
    const TimeZone& zone = calendar.timeZone();
    const auto name = [&](const std::string& identifier) {
        if (identifier.empty()) return std::string("No app recorded");
        return appName ? appName(identifier) : identifier;
    };
    list.sections.reserve(groups.size());
    for (const HistoryDayGroup& group : groups) {
        HistorySectionState section;
        section.dayKey = group.day.isoString();
        const auto heading = HistoryGrouping::dayHeading(group.day, today, calendar, locale);
        section.label = heading.label;
        section.date = heading.date;
        // Sums the whole group: two records of 30 and 12 words give "42 words".
        std::int64_t words = 0;
        for (const DictationRecord& record : group.records) words += record.insertedWordCount;
        section.wordCount = HistoryGrouping::groupedWords(words, locale);
        section.accessibleLabel = HistoryGrouping::appendingWordCount(heading.label + " " + heading.date, words, locale);
        section.rows.reserve(group.records.size());
        for (const DictationRecord& record : group.records) {
            HistoryRowState row;
            // Rows are identified by the text of the record's identifier, the form the selection
            // above uses and the actions in make receive.
            row.id = record.identifier.string();
            row.bundleIdentifier = record.targetBundleIdentifier;
            row.time = DateFormat::shortTime(record.createdAt, zone, locale);
            row.app = name(record.targetBundleIdentifier);
            row.counts = HistoryGrouping::joinedFacts(HistoryGrouping::wordsLabel(record));
            row.preview = HistoryGrouping::previewText(record, 90);
            // The accessible label uses a shorter cut than the visible preview, 60 characters
            // against 90, and puts the text before the time, app and counts.
            row.accessibleLabel = HistoryGrouping::previewText(record, 60) + ". " + row.time + " \u00B7 " + row.app +
                                  " \u00B7 " + row.counts;
            section.rows.push_back(std::move(row));
        }
        list.sections.push_back(std::move(section));
    }
    return list;
}

HistoryDetailState HistoryPage::detailStateOf(const HistoryViewModel& model, const DictationRecord& record,
                                              const Services& s, const std::vector<std::string>& engineNames) {
    HistoryDetailState d;
    const std::string& locale = model.locale();
    d.identifier = record.identifier.string();
    d.bundleIdentifier = record.targetBundleIdentifier;
    const std::string app = appNameOf(s, record.targetBundleIdentifier);
    d.dateLine = HistoryGrouping::detailDateLine(record, model.today(), model.calendar(), locale);
    d.metaLine = app;
    d.headerAccessibleLabel = app + ". " + d.dateLine + ". ";
    // Collects full sentences for the accessible label, while the visible line gets one word each:
    // a raw and corrected dictation in Mail reads "Mail · Raw · Fixed" there.
    std::vector<std::string> descriptions;
    if (record.wasRawFallback) {
        d.metaLine += " \u00B7 Raw";
        descriptions.emplace_back("Clean-up did not run, this is the raw transcript");
    }
    if (record.wasCorrected()) {
        d.metaLine += " \u00B7 Fixed";
        descriptions.emplace_back("You corrected this dictation");
    }
    // The separator goes between descriptions only, since the label already ends in a full stop
    // and a space.
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        d.headerAccessibleLabel += (i ? ". " : "") + descriptions[i];
    d.shownText = HistoryGrouping::shownText(record);
    d.isEditingFix = model.isEditingFix.get();
    d.fixDraft = model.fixDraft.get();
    d.hasRawTranscript = !record.rawTranscript.empty();
    d.isRunningLab = model.isRunningLab.get();
    d.engineNames = engineNames;
    const bool hasSpeed = record.wordsPerMinute > 0;
    const bool hasHold = record.holdDurationMilliseconds >= 1;
    // Without a measurement the value is a dash, and "Not measured" goes with it as a text of its
    // own. The speed is cut to a whole number, not rounded: 142.9 shows as 142.
    d.facts = {
        {NumberFormat::grouped(record.insertedWordCount, locale), "Words", std::nullopt},
        {hasSpeed ? NumberFormat::grouped(std::int64_t(std::trunc(record.wordsPerMinute)), locale) : "\u2014",
         "Words a minute", hasSpeed ? std::nullopt : std::optional<std::string>("Not measured")},
        {hasHold ? secondsText(record.holdDurationMilliseconds) : "\u2014", "Held for",
         hasHold ? std::nullopt : std::optional<std::string>("Not measured")},
    };
    d.aboutRows = {
        {"Heard by", record.speechEngineIdentifier.empty()
                         ? "Not recorded"
                         : EngineDisplayNames::speechEngineName(record.speechEngineIdentifier)},
        {"Cleaned up by", record.cleanupEngineIdentifier.empty()
                              ? "Not recorded"
                              : EngineDisplayNames::cleanupEngineName(record.cleanupEngineIdentifier)},
        {"App", app},
        {"Kind", kindName(record)},
        {"Inserted by", orNotRecorded(uppercasingFirstCharacter(record.insertionStrategy))},
    };
    const bool toPasswordField = record.rejectionReason == SessionHistoryRecorder::passwordFieldMark;
    // A password field's row keeps a mark, not a reason: shown as the reason it would read "secureTextField".
    if (toPasswordField) d.aboutRows.emplace_back("Went to", "A password field; its text is not kept");
    // The row appears for raw dictations alone. The general sentence stands in for an empty reason
    // and for the password mark, which is not a text for readers.
    if (record.wasRawFallback)
        d.aboutRows.emplace_back("Why it is raw", record.rejectionReason.empty() || toPasswordField
                                                      ? "The clean-up model did not answer."
                                                      : record.rejectionReason);
    d.timingRows = {
        {"Writing it down", millisecondsText(record.transcriptionMilliseconds)},
        {"Tidying up", millisecondsText(record.cleanupMilliseconds)},
        {"Putting the words in", millisecondsText(record.insertionMilliseconds)},
        {"Speech time", record.speechDurationMilliseconds > 0 ? secondsText(record.speechDurationMilliseconds)
                                                              : std::string("Not measured")},
        {"Speech model build", record.speechModelBuild},
        {"Clean-up model build", record.cleanupModelBuild},
    };
    d.showsWhatChanged = s.showsWhatChanged && s.showsWhatChanged();
    // Needs shownText, set above. Without a raw transcript there is nothing to compare, and
    // whatChanged keeps its default.
    if (d.hasRawTranscript) d.whatChanged = WordDiff::compare(record.rawTranscript, d.shownText);
    d.rawTranscript = record.rawTranscript;
    for (const ReCleanResult& result : model.labResults.get())
        d.labResults.push_back(
            {result.id, result.displayName, ReCleanResult::detailLine(result), result.after, result.failureCode.has_value()});
    return d;
}

HistorySplitState HistoryPage::stateOf(const HistoryViewModel& model, const Services& s,
                                       const std::vector<std::string>& engineNames) {
    HistorySplitState state;
    const std::string& locale = model.locale();
    const auto& records = model.records.get();
    state.query = model.query();
    // An empty list counts as a first run only when no search is typed and no load is under way;
    // otherwise the introduction would show up during loading.
    state.showsFirstRun = records.empty() && state.query.empty() && !model.isLoading.get();
    state.firstRunDetail =
        "Hold " + (s.triggerName ? s.triggerName() : std::string("the trigger")) +
        " and speak. What you dictate is listed here, newest first.";
    const std::int64_t total = model.totalCount.get();
    state.countLine = total == 1 ? "1 dictation" : NumberFormat::grouped(total, locale) + " dictations";
    state.showsNoMatch = model.isShowingNoMatch();
    state.noMatchTitle = "Nothing matches \u201C" + state.query + "\u201D.";
    state.list = listStateOf(model.dayGroups(), model.selectedIdentifier.get(), model.today(), model.calendar(),
                             s.appName, locale);
    if (const auto record = model.selectedRecord()) state.detail = detailStateOf(model, *record, s, engineNames);
    // The titles follow the order of allCases, and exportAs turns an index back into a format by
    // the same order, so the two must change together.
    for (HistoryExportFormat format : allCases<HistoryExportFormat>())
        state.exportTitles.push_back("Export as " + std::string(displayName(format)) + "\u2026");
    state.canDeleteAll = !records.empty();
    state.isConfirmingDeleteAll = model.isConfirmingDeleteAll.get();
    state.deleteAllTitle = model.deleteAllTitle();
    if (const auto& pending = model.pendingDeleteIdentifier.get()) state.pendingDelete = pending->string();
    state.message = model.message.get();
    return state;
}

std::shared_ptr<HistoryViewModel> HistoryPage::modelOf(QWidget* page) {
    if (!page) return nullptr;
    // PageBinding has no Q_OBJECT macro, so it is found by its object name and then checked with
    // dynamic_cast. A widget without such a binding gives null.
    auto* binding = dynamic_cast<PageBinding*>(page->findChild<QObject*>(bindingName, Qt::FindDirectChildrenOnly));
    return binding ? binding->model : nullptr;
}

Task<void> HistoryPage::load(QWidget* page) {
    // The shared pointer keeps the model alive across the await, even if the page is deleted
    // meanwhile; the page itself is not used after this.
    std::shared_ptr<HistoryViewModel> model = modelOf(page);
    if (!model) co_return;
    co_await model->load();
}

QWidget* HistoryPage::make(Services services) {
    auto model = HistoryViewModel::make(services.model);
    HistorySplitView::Actions a;
    // Every action finds the binding through the view, which owns it.
    auto holder = std::make_shared<PageBinding*>(nullptr);
    // The view needs its actions before it exists and the binding needs the view as its parent, so
    // the actions look through a shared slot that stays null until the binding is made.
    const auto find = [holder]() -> PageBinding* { return *holder; };
    // Scans the model's records and returns a copy of the match, so the caller holds no reference
    // into the observable.
    const auto recordOf = [find](const std::string& id) -> std::optional<DictationRecord> {
        PageBinding* b = find();
        if (!b) return std::nullopt;
        for (const auto& record : b->model->records.get())
            if (record.identifier.string() == id) return record;
        return std::nullopt;
    };
    a.setQuery = [find](const std::string& query) {
        if (PageBinding* b = find()) b->model->setQuery(query);
    };
    a.list.select = [find](const std::string& id) {
        if (PageBinding* b = find()) b->model->select(Uuid::fromString(id));
    };
    a.list.copy = [find, recordOf](const std::string& id) {
        PageBinding* b = find();
        if (!b || !b->services.copyText) return;
        if (auto record = recordOf(id)) b->services.copyText(HistoryGrouping::shownText(*record));
    };
    // Only marks the record as pending; the deletion itself is started by confirmDeleteOne.
    a.list.requestDelete = [find](const std::string& id) {
        if (PageBinding* b = find()) b->model->pendingDeleteIdentifier.set(Uuid::fromString(id));
    };
    a.detail.copyAgain = [find] {
        PageBinding* b = find();
        if (!b || !b->services.copyText) return;
        if (auto record = b->model->selectedRecord()) b->services.copyText(HistoryGrouping::shownText(*record));
    };
    a.detail.beginFix = [find] {
        if (PageBinding* b = find()) b->model->beginFix();
    };
    a.detail.saveFix = [find] {
        if (PageBinding* b = find()) run(b, [](HistoryViewModel& m) { return m.saveFix(); });
    };
    a.detail.cancelFix = [find] {
        if (PageBinding* b = find()) b->model->cancelFix();
    };
    a.detail.draftChanged = [find](const std::string& draft) {
        if (PageBinding* b = find()) b->model->fixDraft.set(draft);
    };
    // No index means all engines, an index means that one. The engines are made first, since the
    // index is checked against their number.
    a.detail.runLab = [find](std::optional<std::size_t> index) {
        PageBinding* b = find();
        if (!b) return;
        b->ensureEngines();
        std::vector<ReCleanEngineOption> options;
        if (index && *index < b->engines.size())
            options.push_back(b->engines[*index]);
        else if (!index)
            options = b->engines;
        run(b, [options](HistoryViewModel& m) { return m.runLab(options); });
    };
    a.detail.useLabResult = [find](const std::string& id) {
        PageBinding* b = find();
        if (!b) return;
        for (const ReCleanResult& result : b->model->labResults.get())
            if (result.id == id) return run(b, [result](HistoryViewModel& m) { return m.useLabResult(result); });
    };
    a.detail.setShowsWhatChanged = [find](bool shown) {
        PageBinding* b = find();
        if (b && b->services.setShowsWhatChanged) b->services.setShowsWhatChanged(shown);
    };
    a.detail.requestDelete = [find] {
        if (PageBinding* b = find()) b->model->pendingDeleteIdentifier.set(b->model->selectedIdentifier.get());
    };
    a.exportAs = [find](std::size_t index) {
        PageBinding* b = find();
        if (!b || !b->services.presentExport || index >= allCases<HistoryExportFormat>().size()) return;
        auto* page = qobject_cast<QWidget*>(b->parent());
        // The export may finish after the page is gone. A weak pointer does not keep the model
        // alive for it, and lock then finds nothing to write to. A successful export leaves the
        // message alone.
        std::weak_ptr<HistoryViewModel> weak = b->model;
        b->services.presentExport(allCases<HistoryExportFormat>()[index], page ? page->window() : nullptr,
                                  [weak](bool written) {
                                      if (auto model = weak.lock(); model && !written)
                                          model->message.set("The export could not be written.");
                                  });
    };
    a.requestDeleteAll = [find] {
        if (PageBinding* b = find()) b->model->isConfirmingDeleteAll.set(true);
    };
    a.confirmDeleteAll = [find] {
        if (PageBinding* b = find()) run(b, [](HistoryViewModel& m) { return m.deleteAll(); });
    };
    a.dismissDeleteAll = [find] {
        if (PageBinding* b = find()) b->model->isConfirmingDeleteAll.set(false);
    };
    a.confirmDeleteOne = [find](const std::string& id) {
        const auto identifier = Uuid::fromString(id);
        if (PageBinding* b = find())
            run(b, [identifier](HistoryViewModel& m) { return m.deletePending(identifier); });
    };
    a.dismissDeleteOne = [find] {
        if (PageBinding* b = find()) b->model->pendingDeleteIdentifier.set(std::nullopt);
    };
    a.dismissMessage = [find] {
        if (PageBinding* b = find()) b->model->message.set(std::nullopt);
    };

    auto* view = new HistorySplitView(std::move(a));
    // The view is the parent, so it deletes the binding with itself. The services are moved here,
    // and the code below has to read them through the binding.
    auto* binding = new PageBinding(model, std::move(services), view);
    binding->setObjectName(bindingName);
    *holder = binding;
    view->installEventFilter(binding);
    QPointer<HistorySplitView> guard(view);
    // Off screen it reads again when it comes back.
    if (binding->services.followHistory && binding->services.main)
        binding->historyWatch = binding->services.followHistory([guard, binding] {
            // The guard is tested first: the binding is a child of the view and may be used only
            // while the view exists. A change that arrives while the page is hidden starts no
            // load.
            if (guard && guard->isVisible()) spawnDetached(*binding->services.main, binding->model->load());
        });
    const auto update = [guard, binding] {
        if (!guard) return;
        // The engine names go into the state, so they have to be made first; after the first
        // refresh this returns at once.
        binding->ensureEngines();
        guard->setState(stateOf(*binding->model, binding->services, binding->engineNames));
    };
    // Several fields changed in one turn of the event loop, such as records, totalCount and
    // isLoading, lead to one refresh that reads their final values.
    const auto schedule = [guard, binding, update] {
        if (!guard || binding->scheduled) return;
        binding->scheduled = true;
        // With the view as context, Qt drops the queued call if the view is destroyed before the
        // event loop reaches it, so the lambda can use the binding directly.
        QMetaObject::invokeMethod(
            guard.data(),
            [binding, update] {
                // Cleared before the update, so that a change made during it can queue another
                // refresh.
                binding->scheduled = false;
                update();
            },
            Qt::QueuedConnection);
    };
    const auto follow = [&](auto& observable) {
        binding->subscriptions.push_back(observable.subscribe([schedule](const auto&) { schedule(); }));
    };
    // A model field that stateOf reads and that can change while the page is open belongs in this
    // list; otherwise its change alone does not redraw the page.
    follow(model->records);
    follow(model->totalCount);
    follow(model->isLoading);
    follow(model->message);
    follow(model->selectedIdentifier);
    follow(model->isEditingFix);
    follow(model->fixDraft);
    follow(model->labResults);
    follow(model->isRunningLab);
    follow(model->isConfirmingDeleteAll);
    follow(model->pendingDeleteIdentifier);
    follow(model->queryField());
    // Called directly, so the view has a state before it is returned. Nothing is loaded here: that
    // is left to the Show event, the history watch or a call of load.
    update();
    return view;
}

} // namespace quillotte
