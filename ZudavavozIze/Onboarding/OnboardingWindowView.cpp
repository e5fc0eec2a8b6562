/*
 * Draws the set-up window from its model and passes button presses and the Return key back to it.
 * Revision changes arrive in refresh(), which updates the header and the bar, replaces the step
 * view when the step has changed, updates the parts inside it, and makes new buttons when the row
 * differs. Showing the window calls the model's appear(); hiding, closing or destroying it calls
 * disappear(). The member pointers to a step's extra parts are valid just for the step view that
 * is installed, so rebuildStep() clears them before makeExtra() sets those the new step has.
 */
#include "ZudavavozIze/Onboarding/OnboardingWindowView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Onboarding/DonePracticeView.h"
#include "DictationUI/Onboarding/SetupStepViews.h"
#include "DictationUI/Onboarding/StepLayoutView.h"
#include "ZudavavozIze/Onboarding/DonePractice.h"
#include "ZudavavozIze/Onboarding/SetupStepContent.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace quillotte {

namespace {

constexpr int largeControlHeight = 28;

// The header's bar: a quiet capsule track with the flow's progress over it.
class ProgressCapsule final : public QWidget {
public:
    explicit ProgressCapsule(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }
    void set(double fraction, const ViewEnvironment& environment) {
        fraction_ = fraction;
        environment_ = environment;
        update();
    }
    // Worked out from the current width, so a resize needs no new set(): 600 wide at a fraction of
    // 0.5 gives 300.
    double fill() const { return width() * fraction_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track(0, 0, width(), height());
        painter.setBrush(Painting::resolve(ColorToken::quaternaryLabel, environment_));
        // The radius is half the fixed height of 4, which makes both ends full half circles.
        painter.drawRoundedRect(track, 2, 2);
        painter.setBrush(Painting::resolve(ColorToken::accent, environment_));
        painter.drawRoundedRect(QRectF(0, 0, fill(), height()), 2, 2);
    }

private:
    double fraction_ = 0;
    ViewEnvironment environment_;
};

// Each emphasis is a different widget class, so a button cannot change its emphasis later;
// rebuildButtons() makes a new one instead. A new emphasis needs its own case here, because the
// pointer starts as null and is used right after the switch. The parent owns the result.
QAbstractButton* makeButton(const QString& title, SetupButtonEmphasis emphasis, QWidget* parent) {
    QAbstractButton* button = nullptr;
    switch (emphasis) {
    case SetupButtonEmphasis::prominent: button = new EditorialProminentButton(title, parent); break;
    case SetupButtonEmphasis::bordered: button = new QPushButton(title, parent); break;
    case SetupButtonEmphasis::quiet: button = new QuietButton(title, false, {}, parent); break;
    }
    button->setText(title);
    button->setAccessibleName(title);
    button->setMinimumHeight(largeControlHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

OnboardingWindowView::OnboardingWindowView(std::shared_ptr<OnboardingWindowModel> model, Practice practice,
                                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)), practiceInputs_(practice) {
    setWindowTitle(QStringLiteral("Set up Quillotte"));
    setMinimumSize(minimumWidth, minimumHeight);
    resize(idealWidth, idealHeight);
    setAttribute(Qt::WA_StyledBackground, false);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 36);
    root->setSpacing(16);
    auto* headerBox = new QVBoxLayout();
    headerBox->setSpacing(10);
    header_ = new TextBlock(this);
    bar_ = new ProgressCapsule(this);
    headerBox->addWidget(header_);
    headerBox->addWidget(bar_);
    root->addLayout(headerBox);

    card_ = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill), this);
    card_->contentLayout()->setSpacing(16);
    auto* stepBox = new QWidget(card_);
    stepHost_ = new QVBoxLayout(stepBox);
    stepHost_->setContentsMargins(0, 0, 0, 0);
    card_->addContent(stepBox);
    auto* buttons = new QWidget(card_);
    buttonRow_ = new QHBoxLayout(buttons);
    buttonRow_->setContentsMargins(0, 0, 0, 0);
    buttonRow_->setSpacing(12);
    card_->addContent(buttons);
    root->addWidget(card_);
    root->addStretch(1);
    // In a window wider than this the header, the bar and the card stop growing together, so their
    // widths stay equal.
    for (QWidget* w : {static_cast<QWidget*>(header_), bar_, static_cast<QWidget*>(card_)}) w->setMaximumWidth(1080);

    // Return performs the main action without a visible default button; a
    // step without a main button does nothing.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    returnKey->setContext(Qt::WindowShortcut);
    // Qt treats the main Return key and the keypad's Enter as different keys, so each needs its
    // own shortcut.
    auto* enterKey = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    enterKey->setContext(Qt::WindowShortcut);
    for (QShortcut* key : {returnKey, enterKey})
        connect(key, &QShortcut::activated, this, [this] { model_->performPrimaryAction(); });

    // Starts at 1, the resting end of an entrance, since the first step is shown without one.
    entrance_ = new AnimatedValue(1, this);
    revision_ = model_->revision.subscribe([this](const std::uint64_t&) { refresh(); });
    // Ends in refresh(), which builds the first step and its buttons. It has to come last, because
    // it uses the header, the bar, the card and both layouts made above.
    setEnvironment({});
}

OnboardingWindowView::~OnboardingWindowView() {
    // The subscription goes first, so that a revision change caused by disappear() cannot call
    // refresh() on a widget that is being destroyed. The model is shared and may outlive this
    // window.
    revision_.reset();
    model_->disappear();
}

// The left margin is what playStepEntrance() moves, so this is the step's present slide distance,
// and 0 at rest.
int OnboardingWindowView::stepOffset() const { return stepHost_->contentsMargins().left(); }

void OnboardingWindowView::finishAnimations() { entrance_->finish(); }

// The opacity effect is installed when an entrance starts and removed when it ends, so its
// presence serves as the flag.
bool OnboardingWindowView::isStepFading() const { return stepView_ && stepView_->graphicsEffect(); }

// The cast holds because the constructor is where bar_ is made, as a ProgressCapsule.
double OnboardingWindowView::progressBarFill() const { return static_cast<ProgressCapsule*>(bar_)->fill(); }

void OnboardingWindowView::setEnvironment(const ViewEnvironment& environment) {
    // Stored before anything else, because refresh() below reads it for the bar, for a new step
    // view and for new buttons.
    environment_ = environment;
    TextStyle header = EditorialStyles::system(12, 600);
    header.ink = TextStyle::Ink::quiet;
    header.inkOpacity = EditorialType::quietInkOpacity(environment.increaseContrast);
    header.tabularDigits = true;
    header_->setStyle(header);
    propagateEnvironment(card_, environment);
    header_->setEnvironment(environment);
    update();
    refresh();
}

void OnboardingWindowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Painting::resolve(ColorToken::windowBackground, environment_));
}

// entranceReady_ is set last: if appear() moves the model to another step, that step is shown at
// once, and just the later changes slide in.
void OnboardingWindowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appear();
    refresh();
    entranceReady_ = true;
}

void OnboardingWindowView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    entranceReady_ = false;
    model_->disappear();
}

// Closing a visible window brings a close event and then a hide event, and the destructor calls
// disappear() as well. The model therefore has to accept more than one disappear() for one
// appear().
void OnboardingWindowView::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    model_->disappear();
}

void OnboardingWindowView::refresh() {
    const QString headerText = QString::fromStdString(model_->headerText());
    header_->setText(headerText);
    header_->setAccessibleName(headerText);
    static_cast<ProgressCapsule*>(bar_)->set(model_->progressFraction(), environment_);
    // Replaced just when the step differs, so a revision change within a step keeps its view and a
    // running entrance. It must happen before refreshExtra(), which works on shownStep_ and on the
    // pointers set by the rebuild.
    if (shownStep_ != model_->step.get()) rebuildStep();
    refreshExtra();
    rebuildButtons();
}

void OnboardingWindowView::rebuildStep() {
    const OnboardingStep step = model_->step.get();
    // The step the window opens at shows at once; later steps come in.
    const bool replaces = stepView_ != nullptr && entranceReady_;
    // The old view leaves the layout and the screen now, but is deleted from the event loop, so
    // that a call still running inside it can return. Until then two step views exist, and
    // stepView_ tells which one counts.
    if (stepView_) {
        stepHost_->removeWidget(stepView_);
        stepView_->hide();
        stepView_->deleteLater();
    }
    shownStep_ = step;
    // These point into the old view and would dangle once it is deleted. makeExtra() sets just
    // those the new step has: after a change from microphone to speechModel, modelStatus_ is set
    // and extraStack_ stays null.
    extraStack_ = nullptr;
    statusRow_ = nullptr;
    restartNote_ = nullptr;
    stuckNote_ = nullptr;
    modelStatus_ = nullptr;
    practice_ = nullptr;
    stepView_ =
        new StepLayoutView(SetupStepContent::stepLayout(step, model_->stepTitle(step), model_->stepDetail(step),
                                                        model_->isSatisfied(step) || step == OnboardingStep::done),
                           makeExtra(step), card_, stepHost_->parentWidget());
    propagateEnvironment(stepView_, environment_);
    stepHost_->addWidget(stepView_);
    stepView_->show();
    stepView_->placeGuide();
    if (replaces) playStepEntrance();
}

// The new step comes in from the trailing edge while it fades in; under
// Reduce Motion it only fades.
void OnboardingWindowView::playStepEntrance() {
    constexpr double slide = 24;
    auto* effect = new QGraphicsOpacityEffect(stepView_);
    // Made transparent before the first frame, otherwise the step would flash at full strength
    // before fading in.
    effect->setOpacity(0);
    stepView_->setGraphicsEffect(effect);
    entrance_->set(0);
    QPointer<StepLayoutView> view = stepView_;
    const bool reduceMotion = environment_.reduceMotion;
    stepHost_->setContentsMargins(reduceMotion ? 0 : int(slide), 0, 0, 0);
    // One connection at a time: without this, the handlers of former entrances would pile up on
    // entrance_ and run with each change.
    QObject::disconnect(entranceConnection_);
    entranceConnection_ = connect(entrance_, &AnimatedValue::changed, this, [this, view, effect, reduceMotion, slide] {
        // The step may have been replaced during the animation. The effect belongs to the old view
        // and may be deleted with it, so it must not be touched then, and the margin now belongs
        // to the new view.
        if (!view || view != stepView_) return;
        const double p = entrance_->value();
        effect->setOpacity(std::clamp(p, 0.0, 1.0));
        // At p = 0.25 the margin is round(0.75 * 24) = 18, and at p = 1 it is 0. The opacity is
        // clamped because a curve may run past its end, the margin is not.
        stepHost_->setContentsMargins(reduceMotion ? 0 : int(std::round((1 - p) * slide)), 0, 0, 0);
        if (!entrance_->isAnimating()) {
            stepHost_->setContentsMargins(0, 0, 0, 0);
            // Removing the effect also deletes it, and from here isStepFading() is false.
            view->setGraphicsEffect(nullptr);
        }
        view->placeGuide();
    });
    entrance_->animateTo(1, PillMotion::settle(reduceMotion));
}

// Makes the part of the step below its texts and remembers it in a member, so that refreshExtra()
// can update it in place. The outer widget is created without a parent here; rebuildStep() hands
// it straight to the new StepLayoutView. Null means that the step has no such part.
QWidget* OnboardingWindowView::makeExtra(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::microphone:
    case OnboardingStep::inputMonitoring:
    case OnboardingStep::accessibility: {
        auto* box = new QWidget();
        extraStack_ = new QVBoxLayout(box);
        extraStack_->setContentsMargins(0, 0, 0, 0);
        extraStack_->setSpacing(14);
        statusRow_ = new StatusRow(SetupStepContent::statusRow(step, model_->isSatisfied(step)), box);
        extraStack_->addWidget(statusRow_);
        return box;
    }
    case OnboardingStep::speechModel:
        return modelStatus_ = new SpeechModelStatus(SetupStepContent::speechModel(model_->shownModelState()));
    case OnboardingStep::done:
        return practice_ =
                   DonePractice::make(model_->triggerName(), practiceInputs_.sessionState, practiceInputs_.waveform);
    default:
        return nullptr;
    }
}

// The parts of the step view that follow the rights, the notes and the model.
void OnboardingWindowView::refreshExtra() {
    if (!stepView_ || !shownStep_) return;
    const OnboardingStep step = *shownStep_;
    stepView_->setExpression(
        SetupStepTexts::guideExpression(step, model_->isSatisfied(step) || step == OnboardingStep::done));
    if (modelStatus_) {
        modelStatus_->setState(SetupStepContent::speechModel(model_->shownModelState()));
        propagateEnvironment(modelStatus_, environment_);
    }
    // Set for the three steps about rights alone, so the restart and stuck notes below can appear
    // on no other step.
    if (!extraStack_) return;
    if (statusRow_) statusRow_->setState(SetupStepContent::statusRow(step, model_->isSatisfied(step)));
    QWidget* box = stepView_->extra();
    const bool wantsRestart = model_->restartNeeded();
    // The restart note wins: when both conditions hold, the stuck note is left out, or removed if
    // it is already there.
    const bool wantsStuck = !wantsRestart && model_->isStuck();
    if (wantsRestart) {
        if (!restartNote_) {
            restartNote_ = new RestartNote(SetupStepContent::restartNote(model_->restartCountdown.get()), box);
            restartNote_->setEnvironment(environment_);
            extraStack_->addWidget(restartNote_);
        }
        // An existing note gets the new count here, so the countdown moves from 3 downwards
        // without a new widget.
        restartNote_->setState(SetupStepContent::restartNote(model_->restartCountdown.get()));
    } else if (restartNote_) {
        // Deleting the widget also takes it out of its layout. The pointer must be cleared with
        // it, because null is what says that no note is shown.
        delete restartNote_;
        restartNote_ = nullptr;
    }
    if (wantsStuck && !stuckNote_) {
        stuckNote_ = new StuckNote(SetupStepTexts::stuckNote, box);
        stuckNote_->setEnvironment(environment_);
        extraStack_->addWidget(stuckNote_);
    } else if (!wantsStuck && stuckNote_) {
        delete stuckNote_;
        stuckNote_ = nullptr;
    }
}

void OnboardingWindowView::rebuildButtons() {
    const ButtonsShown wanted{model_->primaryActionTitle(), model_->primaryEmphasis(), model_->showsSecondaryButton()};
    // Runs with each refresh(), so an unchanged row is left alone; otherwise a button could lose
    // its focus or vanish in the middle of a click.
    if (buttonsShown_ == wanted) return;
    buttonsShown_ = wanted;
    // takeAt() gives the item to the caller, but deleting the item leaves its widget alive. The
    // widget is deleted later, because this may run inside that button's own click: the click
    // calls the model, whose revision change leads back here.
    while (QLayoutItem* item = buttonRow_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    primary_ = nullptr;
    secondary_ = nullptr;
    // The stretch comes first and pushes the buttons to the trailing end, with the secondary one
    // before the primary one.
    buttonRow_->addStretch(1);
    QWidget* row = buttonRow_->parentWidget();
    if (wanted.secondary) {
        secondary_ = makeButton(QString::fromUtf8(OnboardingWindowModel::appleModelTitle), SetupButtonEmphasis::bordered, row);
        connect(secondary_, &QAbstractButton::clicked, this, [this] { model_->useAppleModel(); });
        buttonRow_->addWidget(secondary_);
    }
    if (wanted.primary) {
        primary_ = makeButton(QString::fromStdString(*wanted.primary), wanted.emphasis, row);
        connect(primary_, &QAbstractButton::clicked, this, [this] { model_->performPrimaryAction(); });
        buttonRow_->addWidget(primary_);
    }
    // Buttons made after the last setEnvironment() have not received the environment yet.
    propagateEnvironment(row, environment_);
}

} // namespace quillotte
