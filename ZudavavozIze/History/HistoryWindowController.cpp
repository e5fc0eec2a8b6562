/*
 * Runs the single history window: the native window is built at the first show() and reused, while
 * its content is built at each opening and dropped at each close. A null view_ therefore means the
 * next show() is an opening, which fills the content, applies the environment and any requested
 * section, and then starts the reads. Closing comes back through the window's close event to
 * windowWillClose(). Changes of environment and section requests arrive by subscription and act on
 * the content while it exists.
 */
#include "ZudavavozIze/History/HistoryWindowController.h"

#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"

#include "DictationCore/Concurrency/Spawn.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace quillotte {

namespace {

// Given its controller, not reading the composition root from a view
// environment: Qt widgets have none, so what the window needs is handed down.
class HistoryWindow final : public QWidget {
public:
    explicit HistoryWindow(HistoryWindowController& controller) : controller_(controller) {}

protected:
    // Accepting the event hides the window without deleting it, so the controller's pointer stays
    // good for the next show().
    void closeEvent(QCloseEvent* event) override {
        controller_.windowWillClose();
        event->accept();
    }

private:
    HistoryWindowController& controller_;
};

// The history first, then the insights: the opening's reads, in order. A
// content that went meanwhile ends them quietly.
Task<void> readOnOpening(QPointer<QWidget> history, QPointer<QWidget> insights,
                         std::function<Task<void>(QWidget*)> loadHistory,
                         std::function<Task<void>(QWidget*)> loadInsightsOnce) {
    if (history && loadHistory) co_await loadHistory(history.data());
    // Both pointers are tested again after the first read: closing the window during it deletes
    // the pages, and a QPointer then turns null.
    if (history && insights && loadInsightsOnce) co_await loadInsightsOnce(insights.data());
}

} // namespace

HistoryWindowController::HistoryWindowController(Pages pages) : pages_(std::move(pages)) {}

// The window has no parent widget to delete it. Its content, being its child, goes with it.
HistoryWindowController::~HistoryWindowController() { delete window_; }

bool HistoryWindowController::isVisible() const { return window_ && window_->isVisible(); }

// Needs window_ and its layout to exist already; adding the view to the layout makes the window
// its owner.
void HistoryWindowController::makeContent() {
    view_ = new HistoryWindowView({pages_.history, pages_.insights});
    window_->layout()->addWidget(view_);
}

void HistoryWindowController::dropContent() {
    if (!view_) return;
    // Closing may come from inside the content: it goes once the event is over.
    view_->hide();
    // Detached at once, so the window can take new content before the old one is actually deleted.
    view_->setParent(nullptr);
    view_->deleteLater();
    view_ = nullptr;
}

void HistoryWindowController::show(double readingScale, std::optional<HistoryWindowSection> section) {
    if (!window_) {
        auto* window = new HistoryWindow(*this);
        window->setObjectName("historyWindow");
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        window->setWindowTitle(QStringLiteral("History"));
        QRect frame(0, 0, defaultWidth, defaultHeight);
        if (QScreen* screen = QGuiApplication::primaryScreen()) frame.moveCenter(screen->availableGeometry().center());
        window->setGeometry(frame);
        window_ = window;
    }
    // Decided by the content and not the window, which outlives a close.
    const bool opens = !view_;
    if (opens) makeContent();
    ViewEnvironment environment;
    // A followed environment wins over the readingScale argument, which serves only when none is
    // followed.
    if (environment_)
        environment = environment_->current();
    else
        environment.readingScale = readingScale;
    propagateEnvironment(view_, environment);
    // Picks up a request made while the window was closed. A section passed by the caller wins
    // over it, and the request is cleared either way so that it cannot apply to a later opening.
    if (requested_ && requested_->get()) {
        if (!section) section = *requested_->get();
        requested_->set(std::nullopt);
    }
    if (section) view_->setSection(*section);
    window_->setWindowTitle(QString::fromLatin1(sectionTitle(view_->section())));
    if (opens) {
        // The opening reads the insights itself: a switch made before it is none.
        view_->onSectionChange = [this](HistoryWindowSection changed) {
            if (window_) window_->setWindowTitle(QString::fromLatin1(sectionTitle(changed)));
            if (changed == HistoryWindowSection::insights && pages_.reloadInsights && view_)
                pages_.reloadInsights(view_->page(changed));
        };
        // Without a main executor the pages are shown but nothing is read here.
        if (pages_.main)
            spawnDetached(*pages_.main,
                          readOnOpening(view_->page(HistoryWindowSection::history),
                                        view_->page(HistoryWindowSection::insights), pages_.loadHistory,
                                        pages_.loadInsightsOnce),
                          Priority::high);
    }
    // A call on a window already on screen must not report a second opening: windowOpened() here
    // is matched by one windowClosed() at the close.
    if (!window_->isVisible()) {
        window_->show();
        ActivationPolicy::windowOpened();
        log_.notice("history window shown, reading scale %{public}.2f", environment.readingScale);
    }
    ApplicationActivation::bringForward(window_);
}

// The source must not be null, as it is subscribed to at once. A change that comes while there is
// no content is skipped, since show() asks for the current environment itself.
void HistoryWindowController::followEnvironment(std::shared_ptr<ViewEnvironmentSource> environment) {
    environment_ = std::move(environment);
    environmentWatch_ = environment_->subscribe([this](const ViewEnvironment& changed) {
        if (view_) propagateEnvironment(view_, changed);
    });
}

// Keeps the address of the request, which must therefore outlive its use by this controller.
void HistoryWindowController::followRequests(SectionRequest& requested) {
    requested_ = &requested;
    requestWatch_ = requested.subscribe([this](const std::optional<HistoryWindowSection>& section) {
        // With the window closed the request is left standing for show() to take. The empty value
        // set after a request is served is ignored by the first test.
        if (!section || !isVisible() || !view_) return;
        view_->setSection(*section);
        requested_->set(std::nullopt);
    });
}

void HistoryWindowController::windowWillClose() {
    log_.notice("history window closed");
    dropContent();
    ActivationPolicy::windowClosed();
}

} // namespace quillotte
