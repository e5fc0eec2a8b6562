#include "ZudavavozIze/History/HistoryWindowController.h"

#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace quillotte {

namespace {

class HistoryWindow final : public QWidget {
public:
    explicit HistoryWindow(HistoryWindowController& controller) : controller_(controller) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        controller_.windowWillClose();
        event->accept();
    }

private:
    HistoryWindowController& controller_;
};

} // namespace

HistoryWindowController::HistoryWindowController(Pages pages) : pages_(std::move(pages)) {}

HistoryWindowController::~HistoryWindowController() { delete window_; }

bool HistoryWindowController::isVisible() const { return window_ && window_->isVisible(); }

void HistoryWindowController::show(double readingScale) {
    if (!window_) {
        auto* window = new HistoryWindow(*this);
        window->setObjectName("historyWindow");
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new HistoryWindowView({pages_.history, pages_.insights});
        layout->addWidget(view_);
        view_->onSectionChange = [this](HistoryWindowSection section) {
            if (window_) window_->setWindowTitle(QString::fromLatin1(sectionTitle(section)));
            if (section == HistoryWindowSection::insights && pages_.reloadInsights)
                pages_.reloadInsights(view_->page(section));
        };
        window->setWindowTitle(QStringLiteral("History"));
        QRect frame(0, 0, defaultWidth, defaultHeight);
        if (QScreen* screen = QGuiApplication::primaryScreen()) frame.moveCenter(screen->availableGeometry().center());
        window->setGeometry(frame);
        window_ = window;
    }
    ViewEnvironment environment;
    if (environment_)
        environment = environment_->current();
    else
        environment.readingScale = readingScale;
    propagateEnvironment(view_, environment);
    HistoryWindowSection section = HistoryWindowSection::history;
    if (requested_ && requested_->get()) {
        section = *requested_->get();
        requested_->set(std::nullopt);
    }
    view_->setSection(section);
    if (!window_->isVisible()) {
        window_->show();
        ActivationPolicy::windowOpened();
        log_.notice("history window shown, reading scale %{public}.2f", environment.readingScale);
    }
    ApplicationActivation::bringForward(window_);
    // Finding a dictation starts with its words.
    if (auto* search = window_->findChild<QLineEdit*>("historySearch")) search->setFocus(Qt::ActiveWindowFocusReason);
}

void HistoryWindowController::followEnvironment(std::shared_ptr<ViewEnvironmentSource> environment) {
    environment_ = std::move(environment);
    environmentWatch_ = environment_->subscribe([this](const ViewEnvironment& changed) {
        if (view_) propagateEnvironment(view_, changed);
    });
}

void HistoryWindowController::followRequests(SectionRequest& requested) {
    requested_ = &requested;
    requestWatch_ = requested.subscribe([this](const std::optional<HistoryWindowSection>& section) {
        if (!section || !isVisible()) return;
        view_->setSection(*section);
        requested_->set(std::nullopt);
    });
}

void HistoryWindowController::windowWillClose() {
    log_.notice("history window closed");
    ActivationPolicy::windowClosed();
}

} // namespace quillotte
