#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationUI/History/HistoryWindowView.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Views/ViewEnvironmentSource.h"

#include <functional>
#include <optional>

class QWidget;

namespace quillotte {

// Owns the history window: made on the first `show` and hidden (not
// destroyed) when closed, so it keeps its place and size; never a second
// one. Its content (the section picker over the history page and the
// insights page, each made by the factory it is given, each page owning its
// model) is made each time the window opens and goes when it closes, so an
// opened window starts with a fresh search, selection and editor. On
// opening it reads the history, then the insights; each switch to Insights
// reads the insights again. While it is open it counts among the open
// windows of the activation policy. Main thread.
class HistoryWindowController {
public:
    struct Pages {
        std::function<QWidget*()> history;
        std::function<QWidget*()> insights;
        // Where the opening reads run.
        Executor* main = nullptr;
        // Reads the history of a page `history` made; ends when the read has.
        std::function<Task<void>(QWidget*)> loadHistory;
        // Reads the insights of a page `insights` made, unless they were read once.
        std::function<Task<void>(QWidget*)> loadInsightsOnce;
        // Reads the insights of a page `insights` made again.
        std::function<void(QWidget*)> reloadInsights;
    };

    static constexpr int defaultWidth = 980;
    static constexpr int defaultHeight = 620;

    explicit HistoryWindowController(Pages pages);
    ~HistoryWindowController();
    HistoryWindowController(const HistoryWindowController&) = delete;
    HistoryWindowController& operator=(const HistoryWindowController&) = delete;

    using SectionRequest = Observable<std::optional<HistoryWindowSection>>;

    // Brings the window forward at `section` when one is given, else at the
    // section the presentation asked for; otherwise a window already open
    // keeps its section and one that opens starts at History. Drawn by the
    // followed environment, else with its texts at `readingScale`.
    void show(double readingScale, std::optional<HistoryWindowSection> section = std::nullopt);
    // The application's view environment, which the window draws by and
    // follows while it exists.
    void followEnvironment(std::shared_ptr<ViewEnvironmentSource> environment);
    // Where a section is asked of the window (the presentation's requested
    // section): the window shows it and clears the request, at its next show
    // or at once while it is open. `requested` outlives the controller.
    void followRequests(SectionRequest& requested);
    void windowWillClose();

    QWidget* window() const { return window_; }
    // The content; none while the window is closed.
    HistoryWindowView* view() const { return view_; }
    bool isVisible() const;

private:
    void makeContent();
    void dropContent();

    Pages pages_;
    QWidget* window_ = nullptr;
    HistoryWindowView* view_ = nullptr;
    SectionRequest* requested_ = nullptr;
    std::shared_ptr<ViewEnvironmentSource> environment_;
    Subscription environmentWatch_;
    Subscription requestWatch_;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
