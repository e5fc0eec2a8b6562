#pragma once

#include "DictationUI/History/HistoryWindowView.h"
#include "Platform/Log/Logger.h"

#include <functional>

class QWidget;

namespace quillotte {

// Owns the history window: made on the first `show`, hidden (not destroyed)
// when closed and shown again, never a second one. Its History section is
// the history page, its Insights section the insights page, each made by
// the factory it is given; switching to Insights reads the insights again.
// While it is open it counts among the open windows of the activation
// policy. Main thread.
class HistoryWindowController {
public:
    struct Pages {
        std::function<QWidget*()> history;
        std::function<QWidget*()> insights;
        // Reads the insights of a page `insights` made again.
        std::function<void(QWidget*)> reloadInsights;
    };

    static constexpr int defaultWidth = 1080;
    static constexpr int defaultHeight = 720;

    explicit HistoryWindowController(Pages pages);
    ~HistoryWindowController();
    HistoryWindowController(const HistoryWindowController&) = delete;
    HistoryWindowController& operator=(const HistoryWindowController&) = delete;

    // Brings the window forward at the History section, with its texts at
    // `readingScale`.
    void show(double readingScale);
    void windowWillClose();

    QWidget* window() const { return window_; }
    HistoryWindowView* view() const { return view_; }
    bool isVisible() const;

private:
    Pages pages_;
    QWidget* window_ = nullptr;
    HistoryWindowView* view_ = nullptr;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
