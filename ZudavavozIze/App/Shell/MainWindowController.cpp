#include "ZudavavozIze/App/Shell/MainWindowController.h"

#include "DictationUI/Shell/MainWindowFrame.h"
#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace quillotte {

namespace {

// The top-level window: tells its controller before it closes.
class MainWindow final : public QWidget {
public:
    explicit MainWindow(MainWindowController& controller) : controller_(controller) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        controller_.windowWillClose();
        event->accept();
    }

private:
    MainWindowController& controller_;
};

} // namespace

MainWindowController::MainWindowController(AppSettings& settings, std::shared_ptr<platform::UserDefaults> defaults,
                                           MainWindowView::Factories factories)
    : settings_(settings), defaults_(std::move(defaults)), factories_(std::move(factories)) {
    selection_.isSidebarCollapsed.set(settings_.isSidebarCollapsed.get());
    subscriptions_.push_back(selection_.item.subscribe(
        [this](const MainWindowItem& item) { log_.info("main window page %{public}s", caseName(item)); }));
    subscriptions_.push_back(selection_.isSidebarCollapsed.subscribe([this](const bool& collapsed) {
        if (settings_.isSidebarCollapsed.get() != collapsed) settings_.isSidebarCollapsed = collapsed;
    }));
}

MainWindowController::~MainWindowController() {
    // The view observes the selection: it goes first.
    delete window_;
}

QWidget* MainWindowController::makeMainWindow() {
    if (window_) return window_;
    auto* window = new MainWindow(*this);
    window->setObjectName("main");
    // Set once: no page sets the window's title and the toolkit adds no
    // toolbar item of its own, so there is no toolbar to tidy on updates (1).
    window->setWindowTitle(QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new MainWindowView(selection_, MainWindowPresenter::window, factories_, window);
    view_->setEnvironment(environment_);
    layout->addWidget(view_);
    window_ = window;
    // The owner adds the menu bar here, so the sizes below count it.
    if (onMade) onMade();
    // The sizes are those of the content under the toolbar: the toolbar and
    // the menu bar above it come on top.
    const QMenuBar* menuBar = qobject_cast<const QMenuBar*>(layout->menuBar());
    const int chrome = int(MainWindowView::toolbarHeight) + (menuBar ? menuBar->sizeHint().height() : 0);
    const QSize minimum(int(MainWindowFrame::minimumWidth), int(MainWindowFrame::minimumHeight) + chrome);
    window->setMinimumSize(minimum);
    QRect frame(QPoint(0, 0), QSize(int(MainWindowFrame::defaultWidth), int(MainWindowFrame::defaultHeight) + chrome));
    std::optional<QRect> available = availableForTesting_;
    if (QScreen* screen = QGuiApplication::primaryScreen(); !available && screen)
        available = screen->availableGeometry();
    if (available) {
        // A laptop's screen may not hold the default size under its panel
        // and the window's title bar: the window is made smaller to fit.
        const auto fitted = MainWindowFrame::firstFrame(
            {double(available->x()), double(available->y()), double(available->width()), double(available->height())},
            {double(frame.width()), double(frame.height())}, {double(minimum.width()), double(minimum.height())},
            window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
        frame = QRect(int(fitted.x), int(fitted.y), int(fitted.width), int(fitted.height));
    }
    std::optional<std::string> saved;
    if (defaults_) {
        if (auto value = defaults_->value(MainWindowFrame::frameKey))
            if (auto* text = std::get_if<std::string>(&*value)) saved = *text;
    }
    if (auto restored = MainWindowFrame::savedFrame(saved)) {
        frame = QRect(int(restored->x), int(restored->y), int(restored->width), int(restored->height));
        frame.setSize(frame.size().expandedTo(minimum));
    }
    window->setGeometry(frame);
    // The sidebar has the keys when the window first comes up; later
    // showings keep whatever had them when it was hidden.
    if (view_->sidebar()->isVisibleTo(window)) view_->sidebar()->setFocus(Qt::OtherFocusReason);
    return window_;
}

bool MainWindowController::isVisible() const { return window_ && window_->isVisible(); }

void MainWindowController::showMainWindow(std::optional<MainWindowItem> item) {
    if (item) selection_.item.set(*item);
    QWidget* window = makeMainWindow();
    if (!window->isVisible()) {
        window->show();
        log_.notice("main window shown, %{public}ldx%{public}ld, content %{public}ldx%{public}ld",
                    static_cast<long>(window->width()), static_cast<long>(window->height()),
                    static_cast<long>(view_->width()),
                    static_cast<long>(view_->height() - MainWindowView::toolbarHeight));
        ActivationPolicy::windowOpened();
    }
    ApplicationActivation::bringForward(window);
}

void MainWindowController::saveFrame() {
    if (!window_ || !defaults_) return;
    const QRect g = window_->geometry();
    QRect screen(0, 0, 0, 0);
    if (QScreen* s = window_->screen()) screen = s->geometry();
    const std::string text = MainWindowFrame::frameText(
        {double(g.x()), double(g.y()), double(g.width()), double(g.height())},
        {double(screen.x()), double(screen.y()), double(screen.width()), double(screen.height())});
    if (auto stored = defaults_->setValue(MainWindowFrame::frameKey, text); !stored)
        log_.error("could not keep the main window's frame: %{public}s", caseName(stored.error()));
}

void MainWindowController::windowWillClose() {
    saveFrame();
    log_.notice("main window closed");
    ActivationPolicy::windowClosed();
}

PanelBody MainWindowController::panelBody() {
    if (view_ && window_) {
        // The content is the view under its toolbar; the chrome is all the
        // window's frame has above it: title bar, menu bar and toolbar. A
        // desktop's frame may also have a border below the content, which
        // is no part of the chrome.
        const QWidget* toolbar = view_->findChild<QWidget*>(QStringLiteral("toolbar"));
        const double w = view_->width();
        const double h = view_->height() - (toolbar ? toolbar->height() : MainWindowView::toolbarHeight);
        const QRect frame = window_->frameGeometry();
        const double contentTop =
            window_->geometry().top() + view_->mapTo(window_, QPoint(0, 0)).y() + (view_->height() - h);
        const double chrome = contentTop - frame.top();
        if (w > 0 && h > 0 && chrome > 0 && chrome < frame.height()) return PanelBody{w, h, chrome};
    }
    std::optional<std::string> saved;
    if (defaults_) {
        if (auto value = defaults_->value(MainWindowFrame::frameKey))
            if (auto* text = std::get_if<std::string>(&*value)) saved = *text;
    }
    return MainWindowFrame::fallbackPanelBody(saved);
}

void MainWindowController::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    if (view_) view_->setEnvironment(environment);
}

} // namespace quillotte
