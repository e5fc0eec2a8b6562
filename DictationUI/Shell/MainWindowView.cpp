/*
 * Builds the main content for one host, the window or the tray's panel: a toolbar, a sidebar, the
 * current page and the settings box laid over them. Clicks and keys do not change the view
 * directly; they write to the shared MainWindowSelection, whose subscriptions call the follow
 * methods, so both hosts keep in step. The follow methods start an AnimatedValue, and its changed
 * signal runs a step method that sets opacity and geometry and tidies up at rest. Steps thus have
 * to cope with being run at any value, moving or not. Environment changes are passed down by
 * setEnvironment.
 */
#include "DictationUI/Shell/MainWindowView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Shell/SettingsBoxFrame.h"
#include "DictationUI/Shell/SidebarRowLabel.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillotte {

namespace {

// The dimmed ground under the settings box with the box's shadow; takes
// every click, and a click on it closes the box.
class Scrim final : public QWidget {
public:
    // The box's place and the strength are functions, asked at each paint, because both change
    // while the box grows and fades in.
    Scrim(QWidget* parent, std::function<QRect()> box, std::function<double()> strength, std::function<void()> click)
        : QWidget(parent), box_(std::move(box)), strength_(std::move(strength)), click_(std::move(click)) {
        // Qt does not fill the widget's background first, so the page beneath shows through the
        // dimming.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SettingsBoxFrame::paintBackdrop(painter, rect(), box_(), strength_());
    }
    void mousePressEvent(QMouseEvent* event) override {
        // A press with another button clears the flag, so the release that follows cannot count as
        // a click.
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // The flag is cleared whatever the outcome, so one press allows at most one click. A
        // release outside the widget cancels it, as on a button.
        if (!std::exchange(pressed_, false) || event->button() != Qt::LeftButton) return;
        if (rect().contains(event->position().toPoint()) && click_) click_();
    }

private:
    std::function<QRect()> box_;
    std::function<double()> strength_;
    std::function<void()> click_;
    bool pressed_ = false;
};

// While the settings box shows, assistive technology keeps to it, as it
// would to a modal dialog: the view's only child is the box, so neither the
// page beneath nor the backdrop is reached. The backdrop is never reached,
// nor a box on its way out.
class MainWindowViewAccessible final : public QAccessibleWidget {
public:
    explicit MainWindowViewAccessible(MainWindowView* view) : QAccessibleWidget(view), view_(view) {}

    // The count, the child lookup and the index all come from reachable(), so they agree with one
    // another; a screen reader that walks the tree relies on that.
    int childCount() const override { return int(reachable().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = reachable();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        // An object that is not a widget casts to null, which is not in the list, so the answer is
        // -1.
        return int(reachable().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> reachable() const {
        if (QWidget* box = view_->settingsBox()) return {box};
        QList<QWidget*> children;
        for (QObject* object : view_->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            // The view's children also include its layout, shortcut and animated values, which
            // fail the cast. Child widgets that are windows of their own are left out too.
            if (!widget || widget->isWindow() || widget == view_->leavingSettingsBox()) continue;
            // The backdrop is recognised by the object name followSettings gives it, so the two
            // strings must stay the same.
            if (widget->objectName() == QLatin1String("settingsScrim")) continue;
            children.push_back(widget);
        }
        return children;
    }
    MainWindowView* view_;
};

// The box itself carries the modal trait.
class SettingsBoxAccessible final : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = true;
        return s;
    }
};

// Qt asks this for objects of any class. Null means that this factory has no interface for the
// object, and Qt goes on to the others.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<MainWindowView*>(object)) return new MainWindowViewAccessible(view);
    if (auto* box = dynamic_cast<SettingsBoxFrame*>(object)) return new SettingsBoxAccessible(box);
    return nullptr;
}

QPixmap symbolPixmap(const std::string& name, double pointSize, const QColor& tint, double ratio) {
    const QSizeF size = SymbolImage::sizeFor(pointSize);
    QPixmap pixmap = QPixmap::fromImage(SymbolImage::render(name, size, tint, ratio));
    // The picture is rendered at the screen's ratio; marking the pixmap with it makes a label lay
    // it out in points, not at its larger pixel size.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

MainWindowView::MainWindowView(MainWindowSelection& selection, MainWindowPresenter container, Factories factories,
                               QWidget* parent)
    : QWidget(parent), selection_(selection), container_(container), factories_(std::move(factories)),
      pageEntrance_(new AnimatedValue(1, this)), boxEntrance_(new AnimatedValue(1, this)),
      sidebarReveal_(new AnimatedValue(1, this)) {
    // The factory is global to the application while this class is built once per host, so a
    // static initialiser installs it a single time.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)accessible;
    setObjectName(container == MainWindowPresenter::window ? "mainWindowView" : "panelMainWindowView");
    // The steps use widgets that are built further down, so no animated value may be set before
    // detail_ and sidebar_ exist.
    connect(pageEntrance_, &AnimatedValue::changed, this, [this] { stepPageEntrance(); });
    connect(boxEntrance_, &AnimatedValue::changed, this, [this] { stepBoxEntrance(); });
    connect(sidebarReveal_, &AnimatedValue::changed, this, [this] { stepSidebarReveal(); });
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The toolbar and the columns share one parent so that followSettings can disable them
    // together. The settings box and its backdrop are children of the view itself and stay
    // enabled.
    body_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto* toolbar = new QWidget(body_);
    toolbar->setObjectName("toolbar");
    toolbar->setFixedHeight(int(toolbarHeight));
    buildToolbar(toolbar);
    bodyLayout->addWidget(toolbar);
    auto* columns = new QWidget(body_);
    auto* columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->setSpacing(0);
    sidebar_ = new QWidget(columns);
    sidebar_->setObjectName("sidebar");
    // The sidebar takes the keyboard focus as a whole, not row by row; the event filter turns its
    // arrow keys into selection steps.
    sidebar_->setFocusPolicy(Qt::StrongFocus);
    sidebar_->installEventFilter(this);
    buildSidebar();
    columnsLayout->addWidget(sidebar_);
    detail_ = new QWidget(columns);
    detail_->setObjectName("detail");
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->addWidget(detail_, 1);
    bodyLayout->addWidget(columns, 1);
    outer->addWidget(body_);

    // Control-Command-S: Command is Ctrl on this desktop, which leaves no key of its own for Control; Alt stands in.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")), this);
    QObject::connect(shortcut, &QShortcut::activated, this, [this] { toggleSidebar(); });

    // Subscribed after the widgets are built, since the callbacks use them. The settings box
    // depends on two fields, whether it is asked for and which host presents it, so both lead to
    // followSettings.
    subscriptions_.push_back(selection_.item.subscribe([this](const MainWindowItem&) { followSelection(); }));
    subscriptions_.push_back(
        selection_.isSidebarCollapsed.subscribe([this](const bool& collapsed) { followSidebar(collapsed); }));
    subscriptions_.push_back(selection_.isShowingSettings.subscribe([this](const bool&) { followSettings(); }));
    subscriptions_.push_back(selection_.presenter.subscribe([this](const MainWindowPresenter&) { followSettings(); }));
    // Observers hear of changes, not of the state already there, so that state is applied by hand.
    // A view built with the sidebar collapsed or the settings open starts out that way.
    sidebarReveal_->set(selection_.isSidebarCollapsed.get() ? 0 : 1);
    sidebar_->setVisible(!selection_.isSidebarCollapsed.get());
    followSelection();
    followSettings();
    // Last, because it styles the toolbar, the rows, the page and the box, and uses most of them
    // without a null check.
    setEnvironment(environment_);
}

MainWindowView::~MainWindowView() = default;

void MainWindowView::buildToolbar(QWidget* toolbar) {
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);
    sidebarButton_ = new QToolButton(toolbar);
    sidebarButton_->setObjectName("sidebarButton");
    sidebarButton_->setAutoRaise(true);
    sidebarButton_->setToolTip(QStringLiteral("Show or hide the sidebar"));
    sidebarButton_->setAccessibleName(QStringLiteral("Show or hide the sidebar"));
    sidebarButton_->setIconSize(QSize(18, 18));
    QObject::connect(sidebarButton_, &QToolButton::clicked, this, [this] { toggleSidebar(); });
    layout->addWidget(sidebarButton_);
    layout->addSpacing(16);
    // The panel is a frameless window with no title bar to hold "Quillotte": its toolbar shows the title.
    if (container_ == MainWindowPresenter::panel) {
        // Stays null in the main window, which is why setEnvironment tests it.
        toolbarTitle_ = new QLabel(QStringLiteral("Quillotte"), toolbar);
        toolbarTitle_->setObjectName("toolbarTitle");
        layout->addWidget(toolbarTitle_);
        layout->addSpacing(16);
    }
    readout_ = new QWidget(toolbar);
    readout_->setObjectName("statusReadout");
    // Clicks go through the readout to the toolbar beneath, as it has nothing to press.
    readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // One element read by its label; a status bar, so screen readers take
    // it for a line whose text changes often.
    markSingleElement(*readout_, QAccessible::StatusBar);
    auto* readoutLayout = new QHBoxLayout(readout_);
    readoutLayout->setContentsMargins(4, 0, 0, 0);
    readoutLayout->setSpacing(6);
    readoutSymbol_ = new QLabel(readout_);
    readoutTitle_ = new QLabel(readout_);
    readoutFade_ = new AnimatedValue(1, this);
    connect(readoutFade_, &AnimatedValue::changed, this, [this] { stepStatusFade(); });
    readoutLayout->addWidget(readoutSymbol_);
    readoutLayout->addWidget(readoutTitle_);
    layout->addWidget(readout_);
    layout->addStretch(1);
}

void MainWindowView::buildSidebar() {
    // The list, a divider and the settings row, stacked with no space; only
    // the list insets its rows.
    auto* column = new QVBoxLayout(sidebar_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(2);
    column->addLayout(layout, 1);
    for (const SidebarEntry& entry : SidebarEntry::all()) {
        auto* row = new SidebarRowLabel(entry.title, entry.icon, rowHeight, sidebar_);
        const MainWindowItem page = entry.page;
        // The choice is written to the selection and the highlight comes back through
        // followSelection. Focus moves to the sidebar so that the arrow keys work right after a
        // click.
        row->onChoose = [this, page] {
            selection_.item.set(page);
            sidebar_->setFocus(Qt::MouseFocusReason);
        };
        rows_[page] = row;
        layout->addWidget(row);
    }
    layout->addStretch(1);
    auto* divider = new EditorialDivider(EditorialDivider::Axis::horizontal, 0, sidebar_);
    divider->setObjectName("sidebarDivider");
    column->addWidget(divider);
    // Kept out of rows_, so it is never marked as selected and the arrow keys do not stop on it.
    // For the same reason setEnvironment has to name it separately.
    settingsRow_ = new SidebarRowLabel("Settings…", SidebarEntry::Icon::symbol("gearshape"), rowHeight, sidebar_);
    settingsRow_->setObjectName("settingsRow");
    settingsRow_->setHoverHighlights(true);
    settingsRow_->setPadding(settingsRowPaddingX, settingsRowPaddingY);
    settingsRow_->onChoose = [this] { showSettings(); };
    column->addWidget(settingsRow_);
}

SidebarRowLabel* MainWindowView::rowFor(MainWindowItem item) const {
    auto it = rows_.find(item);
    // Null for an item the sidebar has no row for.
    return it == rows_.end() ? nullptr : it->second;
}

void MainWindowView::followSidebar(bool collapsed) {
    const double target = collapsed ? 0 : 1;
    // With motion reduced, or nobody watching, the sidebar goes to its end state in one step.
    if (environment_.reduceMotion || !isVisible()) {
        sidebarReveal_->set(target);
        return;
    }
    // The effect has to be there before the animation starts. When a move is turned round halfway,
    // the one already there is kept.
    if (!sidebar_->graphicsEffect()) sidebar_->setGraphicsEffect(new QGraphicsOpacityEffect(sidebar_));
    // A hidden sidebar must be shown before it can grow; on the way out this changes nothing, and
    // the step hides it at the end.
    sidebar_->setVisible(true);
    sidebarReveal_->animateTo(target, PillMotion::reducedFade);
}

// Clamped so that a value past either end cannot give a negative width or an opacity above 1.
double MainWindowView::sidebarReveal() const { return std::clamp(sidebarReveal_->value(), 0.0, 1.0); }

// The sidebar fades while its column narrows or widens; at rest it is either
// hidden or back at its own width with no effect on it.
void MainWindowView::stepSidebarReveal() {
    const double p = sidebarReveal();
    const int full = int(sidebarIdealWidth * environment_.dynamicTypeScale);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(sidebar_->graphicsEffect())) effect->setOpacity(p);
    if (sidebarReveal_->isAnimating()) {
        sidebar_->setMinimumWidth(0);
        // The fixed width sets both limits, so the layout has to follow: at p 0.5 the column is
        // half its full width, and the page takes the rest.
        sidebar_->setFixedWidth(int(std::round(full * p)));
        return;
    }
    // Removing the effect also deletes it, and the sidebar is drawn directly again. A collapsed
    // sidebar gets its full width back too, but takes no room because it is hidden.
    sidebar_->setGraphicsEffect(nullptr);
    sidebar_->setMinimumWidth(int(sidebarMinimumWidth * environment_.dynamicTypeScale));
    sidebar_->setMaximumWidth(int(sidebarMaximumWidth * environment_.dynamicTypeScale));
    sidebar_->setFixedWidth(full);
    sidebar_->setVisible(p > 0);
}

// Writes the shared field and nothing else; this view moves its sidebar when the subscription
// calls back, as does the other host.
void MainWindowView::toggleSidebar() { selection_.isSidebarCollapsed.set(!selection_.isSidebarCollapsed.get()); }

void MainWindowView::showSettings() {
    // The row was pressed in this host, so this host is on screen: the box
    // shows here, not in a host that may be hidden (the tray's panel, or a
    // closed main window beside the panel), where the press would open
    // nothing the user can see.
    selection_.presenter.set(container_);
    // Written after the presenter. The other way round, a press in the panel while the window was
    // the presenter would open the box in the window first, and then close it there and open it
    // here.
    selection_.isShowingSettings.set(true);
}

void MainWindowView::followSelection() {
    const MainWindowItem item = selection_.item.get();
    for (const auto& [page, row] : rows_) row->setSelected(page == item);
    const MainWindowItem key = MainWindowSelection::pageKey(item);
    // hasPage_ covers the first call, when pageKey_ may already equal the key though no page has
    // been made.
    if (!(hasPage_ && key == pageKey_)) showPage(key);
    // Told after the page exists, and also when the page was kept.
    if (factories_.showItem && page_) factories_.showItem(page_, item);
}

void MainWindowView::showPage(MainWindowItem key) {
    // The old page leaves the layout and fades out where it stood while the
    // new one comes in from 6 points below (only fades under Reduce Motion).
    const bool replaces = page_ != nullptr;
    // One page at most is on its way out. If the selection changes again during a fade, the older
    // page goes at once and the one that was coming in becomes the outgoing page.
    if (outgoingPage_) {
        outgoingPage_->deleteLater();
        outgoingPage_ = nullptr;
    }
    if (page_) {
        const QRect at = page_->geometry();
        // Out of the layout, so the layout neither moves it nor shares the space between the two
        // pages; it keeps the geometry it had.
        detail_->layout()->removeWidget(page_);
        outgoingPage_ = page_;
        outgoingPage_->setGeometry(at);
        // The old page still shows during the fade but takes no clicks or keys.
        outgoingPage_->setEnabled(false);
        // Setting a new effect deletes the one before it, such as the entrance effect of a page
        // left before it had fully come in.
        outgoingPage_->setGraphicsEffect(new QGraphicsOpacityEffect(outgoingPage_));
        page_ = nullptr;
    }
    pageKey_ = key;
    hasPage_ = true;
    page_ = factories_.page ? factories_.page(key) : nullptr;
    // Without a factory, or when it returns null, an empty widget stands in, so page_ is set from
    // here on.
    if (!page_) page_ = new QWidget;
    page_->setObjectName(QString::fromLatin1("page-") +
                         QString::fromLatin1(rawValue(key).data(), int(rawValue(key).size())));
    detail_->layout()->addWidget(page_);
    // Before show, so the first paint already has the right colours and text sizes.
    propagateEnvironment(page_, environment_);
    page_->show();
    if (replaces) {
        page_->setGraphicsEffect(new QGraphicsOpacityEffect(page_));
        pageEntrance_->set(0);
        pageEntrance_->animateTo(1, PillMotion::fadeOut(environment_.reduceMotion));
    } else {
        // The very first page has nothing to replace and appears in place.
        pageEntrance_->set(1);
    }
}

double MainWindowView::pageEntrance() const { return std::clamp(pageEntrance_->value(), 0.0, 1.0); }
double MainWindowView::settingsBoxEntrance() const { return std::clamp(boxEntrance_->value(), 0.0, 1.0); }

void MainWindowView::finishAnimations() {
    pageEntrance_->finish();
    boxEntrance_->finish();
    // Run by hand so that a leaving box is gone when this returns. Running it twice does no harm,
    // because with no box the step returns at once.
    stepBoxEntrance();
    readoutFade_->finish();
    sidebarReveal_->finish();
}

void MainWindowView::seekSettingsBoxForTesting(double seconds) { boxEntrance_->seekForTesting(seconds); }

bool MainWindowView::isSidebarMoving() const { return sidebarReveal_->isAnimating(); }

void MainWindowView::seekSidebarForTesting(double seconds) { sidebarReveal_->seekForTesting(seconds); }

void MainWindowView::stepPageEntrance() {
    const double p = pageEntrance();
    // The slide is a top margin on the page's layout: with an offset of 6 points, p 0.5 gives 3.
    // Under Reduce Motion it stays 0 and the opacity alone changes.
    const int rise = environment_.reduceMotion ? 0 : int(std::round((1 - p) * PillMotion::slideOffset));
    detail_->layout()->setContentsMargins(0, rise, 0, 0);
    // Lays the page out now, so that its place and its opacity change in the same frame.
    detail_->layout()->activate();
    if (page_)
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page_->graphicsEffect())) effect->setOpacity(p);
    if (outgoingPage_) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(outgoingPage_->graphicsEffect()))
            effect->setOpacity(1 - p);
        // Raised above the rest of the detail area, then put directly beneath the new page, which
        // fades in over it.
        outgoingPage_->raise();
        if (page_) outgoingPage_->stackUnder(page_);
    }
    // Both tests are needed: showPage sets the value to 0 before it starts the animation, and at
    // that moment nothing is animating, yet the old page must stay for the fade.
    if (!pageEntrance_->isAnimating() && p >= 1) {
        detail_->layout()->setContentsMargins(0, 0, 0, 0);
        // At rest the page goes without an effect, which would have Qt draw it through an
        // offscreen picture at each repaint.
        if (page_) page_->setGraphicsEffect(nullptr);
        if (outgoingPage_) {
            outgoingPage_->hide();
            outgoingPage_->deleteLater();
            outgoingPage_ = nullptr;
        }
    }
}

void MainWindowView::stepBoxEntrance() {
    if (!settingsBox_) return;
    const double p = settingsBoxEntrance();
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(settingsBox_->graphicsEffect())) effect->setOpacity(p);
    // The box's size depends on the entrance, so it is placed again at each step; the backdrop
    // then repaints its shadow around the new place.
    placeOverlay();
    scrim_->update();
    if (boxEntrance_->isAnimating()) return;
    // Leaving ends in removal, entering in dropping the effect. At p 0 with neither true, as just
    // before the entrance starts, the box is left alone.
    if (boxLeaving_)
        removeSettingsBox();
    else if (p >= 1)
        settingsBox_->setGraphicsEffect(nullptr);
}

// Needs a box and its backdrop to be there; the two are made and dropped together. They are
// deleted later, not at once, because the close that led here may have come from a click handler
// of the box or the backdrop that is still running.
void MainWindowView::removeSettingsBox() {
    settingsBox_->hide();
    settingsBox_->deleteLater();
    settingsBox_ = nullptr;
    scrim_->hide();
    scrim_->deleteLater();
    scrim_ = nullptr;
    boxLeaving_ = false;
}

void MainWindowView::followSettings() {
    const bool shown = selection_.settingsShownIn(container_);
    // Does nothing when the view already agrees, so it can be called for either field. When the
    // presenter changes with the settings open, one host closes its box here and the other opens
    // one.
    if (shown == (settingsBox() != nullptr)) return;
    if (shown) {
        // A box still on its way out goes at once.
        if (settingsBox_) removeSettingsBox();
        // Closing writes the shared field, and the box goes when followSettings is called back.
        // The backdrop, the content and the frame all use this same function.
        auto close = [this] { selection_.isShowingSettings.set(false); };
        scrim_ = new Scrim(
            this, [this] { return settingsBox_ ? settingsBox_->geometry() : QRect(); },
            [this] { return settingsBoxEntrance(); }, close);
        scrim_->setObjectName("settingsScrim");
        QWidget* content = factories_.settingsBox ? factories_.settingsBox(close) : nullptr;
        if (!content) content = new QWidget;
        settingsBox_ = new SettingsBoxFrame(content, close, this);
        propagateEnvironment(settingsBox_, environment_);
        // Turns off the toolbar, the sidebar and the page in one go while the box is open.
        body_->setEnabled(false);
        settingsBox_->setGraphicsEffect(new QGraphicsOpacityEffect(settingsBox_));
        // Set to 0 before the first placing, so the box is shown at its small starting size and
        // does not jump.
        boxEntrance_->set(0);
        placeOverlay();
        scrim_->show();
        settingsBox_->show();
        // The box has to lie above the backdrop, which would otherwise take its clicks.
        settingsBox_->raise();
        boxEntrance_->animateTo(1, PillMotion::appear(environment_.reduceMotion));
        // What assistive technology reaches here has changed.
        QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
        return;
    }
    // The box goes out the way it came in, fading (and shrinking back to
    // 0.98 unless motion is reduced); the page beneath takes the pointer and
    // the keys at once, and the box on its way out takes neither.
    boxLeaving_ = true;
    settingsBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    scrim_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Shortcuts work by window and not by pointer, so letting the mouse through does not stop
    // them; each is switched off by itself.
    for (QShortcut* shortcut : settingsBox_->findChildren<QShortcut*>()) shortcut->setEnabled(false);
    // A box at rest has lost its effect and needs a new one to fade; one closed during its
    // entrance still has it.
    if (!settingsBox_->graphicsEffect()) settingsBox_->setGraphicsEffect(new QGraphicsOpacityEffect(settingsBox_));
    // Comes before the focus is moved, because a disabled widget cannot take it.
    body_->setEnabled(true);
    if (sidebar_->isVisible()) sidebar_->setFocus(Qt::OtherFocusReason);
    boxEntrance_->animateTo(0, PillMotion::appear(environment_.reduceMotion));
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
    // If the animation was over at once, this step removes the box; if it has been removed
    // already, the call returns straight away.
    if (!boxEntrance_->isAnimating()) stepBoxEntrance();
}

void MainWindowView::placeOverlay() {
    if (!settingsBox_) return;
    scrim_->setGeometry(rect());
    // The size the settings ask for, with no margin of the box's own.
    QSize size = settingsBox_->sizeHint();
    // Never beyond the host: in a window less tall than the settings their Done button would be cut off.
    size = size.boundedTo(rect().size());
    // Its entrance scales it up from 0.98 about the centre (a fade alone
    // under Reduce Motion).
    if (!environment_.reduceMotion) {
        // In a host of 1080 × 680, a box of 800 × 600 starts at 784 × 588, placed at 148, 46, and
        // ends at full size at 140, 40.
        const double scale = 0.98 + 0.02 * settingsBoxEntrance();
        size = QSize(int(std::round(size.width() * scale)), int(std::round(size.height() * scale)));
    }
    // Centred by the size it takes: content of a fixed size keeps its own.
    size = size.expandedTo(settingsBox_->minimumSize()).boundedTo(settingsBox_->maximumSize());
    settingsBox_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

// The backdrop and the box are in no layout, so they are placed by hand when the host changes
// size.
void MainWindowView::resizeEvent(QResizeEvent*) { placeOverlay(); }

void MainWindowView::moveSelection(int step) {
    const auto& entries = SidebarEntry::all();
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].page == selection_.item.get()) at = i;
    // Signed arithmetic, so that one step up from index 0 gives -1 and is clamped back to 0. The
    // ends do not wrap round; there the same page is written again and no observer is told.
    const long next = std::clamp(long(at) + step, 0L, long(entries.size()) - 1);
    selection_.item.set(entries[std::size_t(next)].page);
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sidebar_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            moveSelection(key == Qt::Key_Up ? -1 : 1);
            // Arrow keys are used up here; other keys go on to the sidebar.
            return true;
        }
    }
    // The tint is painted before the sidebar's own paint event, which still runs because the event
    // is passed on below.
    if (watched == sidebar_ && event->type() == QEvent::Paint) {
        QPainter painter(sidebar_);
        painter.fillRect(sidebar_->rect(), Painting::primary(environment_, 0.035));
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindowView::setStatus(const StatusReadoutState& status) { showStatus(status, true); }

void MainWindowView::showStatus(const StatusReadoutState& status, bool crossFades) {
    // An unchanged status is skipped, so that repeated reports start no new fade. The empty title
    // marks a readout not filled in yet, which has to go on.
    if (status == status_ && !readoutTitle_->text().isEmpty()) return;
    // A fade needs an old status that can be seen; without one the new text is simply put in
    // place.
    crossFades = crossFades && !environment_.reduceMotion && !readoutTitle_->text().isEmpty() && readout_->isVisible();
    QPixmap old;
    if (crossFades) {
        // Ends a fade still under way, so that the picture taken shows the old status at full
        // strength. The value goes to 0 afterwards, ready for the new one.
        readoutFade_->set(1);
        old = readout_->grab();
        readoutFade_->set(0);
    }
    status_ = status;
    const QColor tint = Painting::primary(environment_);
    readoutSymbol_->setPixmap(symbolPixmap(status.symbolName, 13, tint, devicePixelRatioF()));
    readoutTitle_->setText(QString::fromStdString(status.title));
    // The label's new width reaches only the readout's own layout; the bar
    // that places the readout must take its new size too, or a longer title
    // is cut at the old width.
    readout_->updateGeometry();
    readout_->setAccessibleName(QString::fromStdString(status.accessibilityLabel()));
    if (!crossFades) return;
    // The old status's picture fades out where it stood as the new one fades in.
    if (!readoutGhost_) {
        // Made at the first fade and then kept, hidden between fades. It is a child of the
        // toolbar, outside its layout, so it moves nothing.
        readoutGhost_ = new QLabel(readout_->parentWidget());
        readoutGhost_->setObjectName("outgoingStatus");
        readoutGhost_->setAttribute(Qt::WA_TransparentForMouseEvents);
        readoutGhost_->setGraphicsEffect(new QGraphicsOpacityEffect(readoutGhost_));
    }
    readoutGhost_->setPixmap(old);
    // The grabbed picture is in device pixels: at a ratio of 2, 200 pixels cover 100 points.
    readoutGhost_->setGeometry(QRect(readout_->pos(), old.deviceIndependentSize().toSize()));
    readoutGhost_->show();
    readoutGhost_->raise();
    readout_->setGraphicsEffect(new QGraphicsOpacityEffect(readout_));
    readoutFade_->animateTo(1, PillMotion::reducedFade);
    // A new opacity effect starts at 0.7 in Qt, so both opacities are set to the start of the fade
    // before anything is painted.
    stepStatusFade();
}

bool MainWindowView::isStatusChanging() const { return readoutFade_->isAnimating(); }

// Null until the first fade; after that the same label, whether it is showing or hidden.
QWidget* MainWindowView::outgoingStatus() const { return readoutGhost_; }

void MainWindowView::stepStatusFade() {
    const double p = std::clamp(readoutFade_->value(), 0.0, 1.0);
    if (!readoutFade_->isAnimating()) {
        if (readoutGhost_) readoutGhost_->hide();
        // Also reached when the value is set without an animation, so this branch has to work
        // before the ghost exists. Past it the ghost is used unchecked: showStatus makes it before
        // it starts the fade.
        readout_->setGraphicsEffect(nullptr);
        return;
    }
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(readout_->graphicsEffect())) effect->setOpacity(p);
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(readoutGhost_->graphicsEffect()))
        effect->setOpacity(1 - p);
}

void MainWindowView::setEnvironment(const ViewEnvironment& environment) {
    // Stored first, because the steps and showStatus read it from the member and not from the
    // parameter.
    environment_ = environment;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Painting::resolve(ColorToken::windowBackground, environment));
    palette.setColor(QPalette::WindowText, Painting::primary(environment));
    setPalette(palette);
    const double scale = environment.dynamicTypeScale;
    sidebar_->setMinimumWidth(int(sidebarMinimumWidth * scale));
    sidebar_->setMaximumWidth(int(sidebarMaximumWidth * scale));
    // The widths grow with the text size, so larger row titles keep their room.
    sidebar_->setFixedWidth(int(sidebarIdealWidth * scale));
    QFont font = Painting::font(EditorialStyles::system(13, 600));
    readoutTitle_->setFont(font);
    if (toolbarTitle_) toolbarTitle_->setFont(Painting::font(EditorialStyles::system(15, 700)));
    sidebarButton_->setIcon(QIcon(symbolPixmap("sidebar.leading", 15, Painting::primary(environment, 0.75), 2)));
    for (auto& [page, row] : rows_) row->setEnvironment(environment);
    settingsRow_->setEnvironment(environment);
    propagateEnvironment(sidebar_, environment);
    if (page_) propagateEnvironment(page_, environment);
    // Pages and boxes made later get the stored environment when they are created.
    if (settingsBox_) propagateEnvironment(settingsBox_, environment);
    StatusReadoutState status = status_;
    // The symbol is a picture with its tint baked in and must be made again. Clearing the stored
    // status lets showStatus past its check for an unchanged one, and without a fade, since the
    // status itself is the same.
    status_ = {};
    showStatus(status, false);
}

} // namespace quillotte
