#include "ZudavavozIze/EditByVoice/EditByVoicePanelController.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>

namespace quillotte {

namespace {

using Content = EditByVoicePanelContent;

Content::Phase phaseOf(const EditByVoiceController::Phase& p) {
    using P = EditByVoiceController::Phase;
    if (p.is<P::NoSelection>()) return Content::Phase::noSelection;
    if (p.is<P::Listening>()) return Content::Phase::listening;
    if (p.is<P::Rewriting>()) return Content::Phase::rewriting;
    if (p.is<P::Replaced>()) return Content::Phase::replaced;
    if (p.is<P::Done>()) return Content::Phase::done;
    if (p.is<P::Failed>()) return Content::Phase::failed;
    return Content::Phase::idle;
}

constexpr Duration orderOutDelay = milliseconds(250);

} // namespace

EditByVoicePanelController::EditByVoicePanelController(std::shared_ptr<EditByVoiceController> controller,
                                                       std::shared_ptr<EditByVoiceMeter> meter, MainExecutor& main,
                                                       ContinuousClock& clock)
    : controller_(std::move(controller)), meter_(std::move(meter)), main_(main), clock_(clock) {
    auto again = [this](const auto&) { refresh(); };
    subscriptions_.push_back(controller_->phase.subscribe(again));
    subscriptions_.push_back(controller_->preview.subscribe(again));
    subscriptions_.push_back(controller_->selection.subscribe(again));
    subscriptions_.push_back(controller_->showsPreviewCard.subscribe(again));
    subscriptions_.push_back(controller_->canRevert.subscribe(again));
    subscriptions_.push_back(meter_->waveform.subscribe(again));
}

EditByVoicePanelController::~EditByVoicePanelController() { orderOutTask_.cancelAndClear(); }

EditByVoicePanelContent EditByVoicePanelController::contentOf(const EditByVoiceController& controller,
                                                              const EditByVoiceMeter& meter) {
    Content c;
    c.phase = phaseOf(controller.phase.get());
    c.statusText = controller.statusText();
    c.preview = controller.preview.get();
    c.selection = controller.selection.get();
    c.showsPreviewCard = controller.showsPreviewCard.get();
    c.canRevert = controller.canRevert.get();
    c.waveform = meter.waveform.get();
    return c;
}

bool EditByVoicePanelController::isOnScreenForTesting() const { return panel_ && panel_->isVisible(); }

void EditByVoicePanelController::refresh() {
    if (panel_) panel_->setContent(contentOf(*controller_, *meter_));
}

void EditByVoicePanelController::makePanel() {
    if (panel_) return;
    panel_ = std::make_unique<EditByVoicePanelView>(appearance ? appearance() : PillAppearance::liquidGlass);
    panel_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    panel_->setFocusPolicy(Qt::NoFocus);
    panel_->setWindowTitle(QStringLiteral("Edit by voice"));
    std::weak_ptr<EditByVoiceController> controller = controller_;
    MainExecutor* main = &main_;
    panel_->setOnRevert([controller, main] {
        if (auto c = controller.lock()) spawnDetached(*main, c->revert());
    });
    panel_->setOnSizeChange([this](QSize) { positionPanel(); });
    refresh();
}

void EditByVoicePanelController::positionPanel() {
    if (!panel_) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect visible = screen->availableGeometry();
    QSize size = panel_->sizeHint();
    if (size.isEmpty())
        size = QSize(int(EditByVoicePanelMetrics::initialWidth), int(EditByVoicePanelMetrics::initialHeight));
    const int x = visible.center().x() - size.width() / 2;
    const int y = visible.bottom() + 1 - int(EditByVoicePanelMetrics::bottomGap) - size.height();
    panel_->setGeometry(x, y, size.width(), size.height());
}

void EditByVoicePanelController::show() {
    orderOutTask_.cancelAndClear();
    makePanel();
    refresh();
    positionPanel();
    panel_->show();
    panel_->raise();
    isVisible.set(true);
    QAccessibleEvent announcement(panel_.get(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&announcement);
}

void EditByVoicePanelController::hide() {
    if (!isVisible.get()) {
        if (panel_) panel_->hide();
        return;
    }
    isVisible.set(false);
    orderOutTask_.replaceCancelling(spawn(main_, orderOutLater(weak_from_this(), &clock_)));
}

Task<void> EditByVoicePanelController::orderOutLater(std::weak_ptr<EditByVoicePanelController> weak,
                                                     ContinuousClock* clock) {
    (void)co_await sleep(*clock, orderOutDelay);
    if (isCancelled()) co_return;
    auto self = weak.lock();
    if (!self || self->isVisible.get() || !self->panel_) co_return;
    self->panel_->hide();
}

} // namespace quillotte
