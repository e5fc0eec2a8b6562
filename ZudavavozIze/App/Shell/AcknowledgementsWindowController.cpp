/*
 * Builds the about window on first use and shows that same window from then on. Closing it only
 * hides the widget, so a later show brings it back with its view intact. Opening and closing are
 * both reported to ActivationPolicy, the closing by way of the window's close event.
 */
#include "ZudavavozIze/App/Shell/AcknowledgementsWindowController.h"

#include "DictationUI/About/AcknowledgementsView.h"
#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/App/LinuxAppServices.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#ifndef QUILLOTTE_VERSION
#define QUILLOTTE_VERSION ""
#endif
#ifndef QUILLOTTE_BUILD_NUMBER
#define QUILLOTTE_BUILD_NUMBER ""
#endif

namespace quillotte {

namespace {

// The top-level window: tells its controller before it closes. It has no
// buttons of its own; Escape and Ctrl+W close it, as they close every other
// window of the application, beside the window manager's close.
class AboutWindow final : public QWidget {
public:
    // The controller is held by reference and has to outlive the window; its destructor deletes
    // the window.
    explicit AboutWindow(AcknowledgementsWindowController& controller) : controller_(controller) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
            // Goes through closeEvent, so closing by key tells the controller just as the window
            // manager's close does.
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        controller_.windowWillClose();
        event->accept();
    }

private:
    AcknowledgementsWindowController& controller_;
};

} // namespace

AcknowledgementsWindowController& AcknowledgementsWindowController::shared() {
    // Never destroyed: its window may outlive the application object.
    static auto* controller = new AcknowledgementsWindowController();
    return *controller;
}

AcknowledgementsModel AcknowledgementsWindowController::buildModel() {
    return AcknowledgementsModel::make(AcknowledgementsModel::defaultAppName, QUILLOTTE_VERSION, QUILLOTTE_BUILD_NUMBER,
                                       AcknowledgementsModel::readText(acknowledgementsFile()));
}

std::filesystem::path AcknowledgementsWindowController::acknowledgementsFile() {
    return LinuxAppServices::resourcesFolder() / AcknowledgementsModel::resourceName;
}

std::string AcknowledgementsWindowController::appVersionText() {
    return AcknowledgementsModel::appVersionText(QUILLOTTE_VERSION, QUILLOTTE_BUILD_NUMBER);
}

AcknowledgementsWindowController::AcknowledgementsWindowController(AcknowledgementsModel model)
    : model_(std::move(model)) {}

// The view is a child of the window and is deleted with it. A window that was never made is null,
// which delete accepts.
AcknowledgementsWindowController::~AcknowledgementsWindowController() { delete window_; }

QWidget* AcknowledgementsWindowController::makeWindow(double readingScale) {
    // Returns before the scale is looked at: after show(1.0), a show(1.5) still gives the window
    // at 1.0.
    if (window_) return window_;
    auto* window = new AboutWindow(*this);
    window->setObjectName("about");
    window->setWindowTitle(QString::fromStdString(model_.windowTitle()));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new AcknowledgementsView(model_, window);
    // The reading scale stays the one it was built with, as the texts do.
    ViewEnvironment environment = view_->environment();
    // Changes one field in a copy of the view's environment, so the other fields keep their
    // values.
    environment.readingScale = readingScale;
    view_->setEnvironment(environment);
    layout->addWidget(view_, 1);
    QRect frame(0, 0, int(AcknowledgementsModel::windowWidth), int(AcknowledgementsModel::windowHeight));
    // Centres on the area left free by panels and docks. With no screen the frame keeps its origin
    // at 0, 0.
    if (QScreen* screen = QGuiApplication::primaryScreen()) frame.moveCenter(screen->availableGeometry().center());
    window->setGeometry(frame);
    window_ = window;
    return window_;
}

bool AcknowledgementsWindowController::isVisible() const { return window_ && window_->isVisible(); }

void AcknowledgementsWindowController::show(double readingScale) {
    QWidget* window = makeWindow(readingScale);
    // A window already on screen is not reported as opened a second time, only brought forward.
    if (!window->isVisible()) {
        window->show();
        // Logs the scale the view really has, which differs from the argument when the window was
        // built earlier with another one.
        log_.notice("about window shown, reading scale %{public}.2f", view_->environment().readingScale);
        ActivationPolicy::windowOpened();
    }
    ApplicationActivation::bringForward(window);
}

void AcknowledgementsWindowController::windowWillClose() {
    log_.notice("about window closed");
    ActivationPolicy::windowClosed();
}

} // namespace quillotte
