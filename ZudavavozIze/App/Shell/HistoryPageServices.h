#pragma once

#include "ZudavavozIze/History/HistoryPage.h"
#include "ZudavavozIze/History/HistoryWindowController.h"

namespace quillotte {

class AppEnvironment;

// What the History page is given of the application: the history store as
// its backend, the correction bus, the clipboard, the app names, the
// settings it reads and writes, the lab's engines and the export panel.
HistoryPage::Services historyPageServices(AppEnvironment& environment);

// The process's history window, made on first use with the History page and
// the Insights page; it lives until the process ends.
HistoryWindowController& historyWindow(AppEnvironment& environment);

} // namespace quillotte
