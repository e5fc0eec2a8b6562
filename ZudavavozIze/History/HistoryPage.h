#pragma once

#include "DictationUI/History/HistorySplitState.h"
#include "ZudavavozIze/History/HistoryViewModel.h"

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Subscription.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace quillotte::platform {
class Pasteboard;
}

namespace quillotte {

class HistorySplitView;

// The History page, in the main window and in the history window: the
// split view over a history model of its own, which loads each time the page
// comes on screen (unless its host reads it) and, while it is on screen, after each change of the
// stored dictations. The view follows every change of the model (one redraw
// per turn of the main loop); its actions go back to the model. Main thread.
namespace HistoryPage {

struct Services {
    HistoryViewModel::Services model;
    MainExecutor* main = nullptr;
    HistoryGrouping::AppName appName;
    // Puts plain text on the clipboard.
    std::function<void(const std::string&)> copyText;
    // The engines "Re-clean with" offers, asked once per page.
    std::function<std::vector<ReCleanEngineOption>()> engineOptions;
    std::function<bool()> showsWhatChanged;
    std::function<void(bool)> setShowsWhatChanged;
    // The trigger's name, for the first-run page.
    std::function<std::string()> triggerName;
    // Asks where to save the export and writes it there, modal to `window`;
    // `written` is told false when the store could not make the export or the
    // file could not be written, which the page then tells the user. None
    // without a store.
    std::function<void(HistoryExportFormat format, QWidget* window, std::function<void(bool written)> done)>
        presentExport;
    // Calls back on the main executor after each change of the stored
    // dictations, for as long as the subscription is kept. None: the page
    // reads only when it comes on screen.
    std::function<Subscription(std::function<void()>)> followHistory;
    // False where the host reads the history itself when the page comes on
    // screen (the history window, which orders its reads).
    bool loadsWhenShown = true;
};

// The page (a HistorySplitView), owning its model.
QWidget* make(Services services);
// The model behind a page make() built; null for any other widget.
std::shared_ptr<HistoryViewModel> modelOf(QWidget* page);
// Reads the history of a page make() built; ends when the read has.
Task<void> load(QWidget* page);

// What the page shows of the model.
HistorySplitState stateOf(const HistoryViewModel& model, const Services& services,
                          const std::vector<std::string>& engineNames);
HistoryListState listStateOf(const std::vector<HistoryDayGroup>& groups, const std::optional<Uuid>& selected,
                             const DayKey& today, const Calendar& calendar, const HistoryGrouping::AppName& appName,
                             const std::string& locale = {});
HistoryDetailState detailStateOf(const HistoryViewModel& model, const DictationRecord& record,
                                 const Services& services, const std::vector<std::string>& engineNames);

// Clears the clipboard and puts the text on it as plain text; an empty text changes nothing.
void copyTextToPasteboard(platform::Pasteboard& pasteboard, const std::string& text);

} // namespace HistoryPage

} // namespace quillotte
