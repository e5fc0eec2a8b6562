/*
 * Shows the set-up window from one state value and reports what the user does through callbacks.
 * Both setState and setEnvironment end in refresh, which updates the header and bar, builds a new
 * page when the step's name changes, brings the page's status and notes up to date, and rebuilds
 * the buttons when they differ. These paths share entranceReady_: while it is false changes show
 * at once, and while it is true they animate. It is raised at the end of showEvent and lowered
 * when the window is hidden.
 */
#include "DictationUI/Onboarding/OnboardingWindowView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Onboarding/DonePracticeView.h"
#include "DictationUI/Onboarding/SetupButtonStyle.h"
#include "DictationUI/Onboarding/SetupStepViews.h"
#include "DictationUI/Onboarding/StepLayoutView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

constexpr int largeControlHeight = 28;

// The header's bar: a quiet capsule track with the flow's progress over it.
// A new step's progress settles into place; the one the window opens at is
// drawn at once.
class ProgressCapsule final : public QWidget {
public:
    explicit ProgressCapsule(QWidget* parent) : QWidget(parent), shown_(new AnimatedValue(0, this)) {
        setFixedHeight(4);
        connect(shown_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }
    // Compares with the target, not the value on screen, so a refresh with the same fraction in
    // mid-animation does not start the movement over. Without animation the value is set directly.
    void set(double fraction, const ViewEnvironment& environment, bool animates) {
        environment_ = environment;
        if (!animates) {
            shown_->set(fraction);
        } else if (fraction != shown_->target()) {
            shown_->animateTo(fraction, PillMotion::settle(environment.reduceMotion));
        }
        // The colours may have changed with the environment even when the fraction did not.
        update();
    }
    double fill() const { return width() * shown_->value(); }
    void finish() { shown_->finish(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Painting::resolve(ColorToken::quaternaryLabel, environment_));
        painter.drawPath(capsule(QRectF(0, 0, width(), height())));
        painter.setBrush(Painting::resolve(ColorToken::accent, environment_));
        // A spring can run past its target: at a width of 600 a value of 1.01 gives 606, which is
        // cut back to 600 so the fill stays within the track.
        painter.drawPath(capsule(QRectF(0, 0, std::clamp(fill(), 0.0, double(width())), height())));
    }

private:
    // The radius is half the shorter side, so a fill 2 points wide in the 4-point bar gets a
    // radius of 1. An empty width gives an empty path, and nothing is drawn.
    static QPainterPath capsule(const QRectF& rect) {
        if (rect.width() <= 0) return {};
        return RoundedShapes::continuous(rect, std::min(rect.width(), rect.height()) / 2);
    }

    AnimatedValue* shown_;
    ViewEnvironment environment_;
};

QAbstractButton* makeButton(const QString& title, SetupButtonEmphasis emphasis, QWidget* parent) {
    QAbstractButton* button = makeSetupStyledButton(emphasis, title, parent);
    button->setText(title);
    button->setAccessibleName(title);
    button->setMinimumHeight(largeControlHeight);
    // Strong focus lets the button take the keyboard focus by Tab as well as by a click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

OnboardingWindowView::OnboardingWindowView(OnboardingWindowActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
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
    // The header reads as its text alone.
    hideFromAccessibility(*bar_);
    headerBox->addWidget(header_);
    headerBox->addWidget(bar_);
    root->addLayout(headerBox);

    card_ = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill), this);
    card_->contentLayout()->setSpacing(16);
    auto* stepBox = new QWidget(card_);
    // This layout holds the current page. Its box is reached later through parentWidget(), as the
    // parent of new pages and as the measure of how far they slide.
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
    // The window may grow wider than this; the header, the bar and the card stop at 1080.
    for (QWidget* w : {static_cast<QWidget*>(header_), bar_, static_cast<QWidget*>(card_)}) w->setMaximumWidth(1080);

    // Return performs the main action without a visible default button; a
    // step without a main button does nothing.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    returnKey->setContext(Qt::WindowShortcut);
    connect(returnKey, &QShortcut::activated, this, [this] {
        if (actions_.performPrimaryAction) actions_.performPrimaryAction();
    });

    // Starts at 1, the settled end of an entrance, because the first page does not slide in.
    entrance_ = new AnimatedValue(1, this);
    // Last, because it uses the header, the card and, through refresh, the bar. With no state
    // given yet, refresh returns at once.
    setEnvironment({});
}

OnboardingWindowView::~OnboardingWindowView() {
    // What the last goodbye changes is not drawn any more.
    isGoing_ = true;
    // The callback may answer with setState; isGoing_, raised just before, makes that call return
    // without touching the widgets.
    if (actions_.disappear) actions_.disappear();
}

void OnboardingWindowView::setState(const OnboardingWindowState& state) {
    if (isGoing_) return;
    state_ = state;
    refresh();
}

int OnboardingWindowView::stepOffset() const { return stepView_ ? stepView_->x() : 0; }

QWidget* OnboardingWindowView::outgoingStep() const { return outgoingStep_; }

// Hides the page at once and leaves the deletion to the event loop, since this can run inside the
// animation's own handler. The cleared pointer makes a second call do nothing.
void OnboardingWindowView::dropOutgoingStep() {
    if (!outgoingStep_) return;
    outgoingStep_->hide();
    outgoingStep_->deleteLater();
    outgoingStep_ = nullptr;
}

// Brings all running movement to its end state: the page, the notes coming and going, the header's
// digits and the bar.
void OnboardingWindowView::finishAnimations() {
    entrance_->finish();
    dropOutgoingStep();
    if (restartNote_) restartNote_->finishEntrance();
    if (stuckNote_) stuckNote_->finishEntrance();
    for (const QPointer<SetupNote>& note : leavingNotes_)
        if (note) note->finishEntrance();
    leavingNotes_.clear();
    header_->finishChange();
    static_cast<ProgressCapsule*>(bar_)->finish();
}

// The page carries an opacity effect just while it comes in; playStepEntrance sets it and its
// handler takes it off at the end, so its presence is the sign of fading.
bool OnboardingWindowView::isStepFading() const { return stepView_ && stepView_->graphicsEffect(); }

double OnboardingWindowView::progressBarFill() const { return static_cast<ProgressCapsule*>(bar_)->fill(); }

void OnboardingWindowView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    TextStyle header = EditorialStyles::system(12, 600);
    header.ink = TextStyle::Ink::quiet;
    header.inkOpacity = EditorialType::quietInkOpacity(environment.increaseContrast);
    header_->setStyle(header);
    propagateEnvironment(card_, environment);
    header_->setEnvironment(environment);
    update();
    // Needed for the bar, which takes its colours from the environment handed to it in refresh.
    refresh();
}

void OnboardingWindowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Painting::resolve(ColorToken::windowBackground, environment_));
}

void OnboardingWindowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored from the taskbar was on screen all along: coming
    // on screen again would start the run over at its first step.
    if (event->spontaneous()) return;
    if (actions_.appear) actions_.appear();
    refresh();
    // Raised after the refresh, so the step that the window opens at, including a state set by the
    // appear callback, is shown without animation.
    entranceReady_ = true;
}

void OnboardingWindowView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimised, the window is still open.
    if (event->spontaneous()) return;
    // Lowered before the callback, so what it changes is applied at once; the next time the window
    // is shown it again opens without an entrance.
    entranceReady_ = false;
    if (actions_.disappear) actions_.disappear();
}

// Closing a visible window also hides it, so disappear is called here and again from hideEvent,
// and the destructor calls it once more. The callback has to bear repeated calls.
void OnboardingWindowView::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (actions_.disappear) actions_.disappear();
}

void OnboardingWindowView::refresh() {
    if (!state_) return;
    // Once the window is on screen, the step's number rolls to a new one and
    // the bar settles to it; the step the window opens at shows at once.
    const QString headerText = QString::fromStdString(state_->header);
    header_->setText(headerText, entranceReady_ ? TextBlock::Change::numericRoll : TextBlock::Change::instant);
    // The accessible name takes the full new text at once, even while the digits still roll.
    header_->setAccessibleName(headerText);
    static_cast<ProgressCapsule*>(bar_)->set(state_->progress, environment_, entranceReady_);
    // The page comes before its extras: refreshExtra works through pointers that rebuildStep
    // resets and fills. With an unchanged name the page stays, and other changes in its texts are
    // not applied here.
    if (shownStep_ != state_->step) rebuildStep();
    refreshExtra();
    rebuildButtons();
}

void OnboardingWindowView::rebuildStep() {
    // The step the window opens at shows at once; later steps come in.
    const bool replaces = stepView_ != nullptr && entranceReady_;
    // At most one old page is kept: if the step changes again during a slide, the page still
    // leaving goes now.
    dropOutgoingStep();
    if (stepView_) {
        // Read before the page leaves the layout, so that it can be put back on the same spot.
        const QRect place = stepView_->geometry();
        stepHost_->removeWidget(stepView_);
        if (replaces) {
            // The old step stays where it stood, above the new one, to leave.
            outgoingStep_ = stepView_;
            outgoingStep_->setGeometry(place);
            outgoingStep_->setGraphicsEffect(new QGraphicsOpacityEffect(outgoingStep_));
            outgoingStep_->raise();
        } else {
            stepView_->hide();
            stepView_->deleteLater();
        }
    }
    shownStep_ = state_->step;
    // These point into the old page. They are cleared before makeExtra, which sets the ones the
    // new page has, so that refreshExtra never reaches into a page that is going.
    extraStack_ = nullptr;
    statusRow_ = nullptr;
    restartNote_ = nullptr;
    stuckNote_ = nullptr;
    modelStatus_ = nullptr;
    practice_ = nullptr;
    stepView_ = new StepLayoutView(state_->page, makeExtra(), card_, stepHost_->parentWidget());
    propagateEnvironment(stepView_, environment_);
    stepHost_->addWidget(stepView_);
    stepView_->show();
    stepView_->placeGuide();
    if (replaces) playStepEntrance();
}

// The new step comes in from beyond the trailing edge of its place, a whole
// width away, while it fades in; under Reduce Motion it only fades.
void OnboardingWindowView::playStepEntrance() {
    auto* effect = new QGraphicsOpacityEffect(stepView_);
    effect->setOpacity(0);
    stepView_->setGraphicsEffect(effect);
    entrance_->set(0);
    // Guarded, because the page may be replaced or deleted while the handler below is still
    // connected.
    QPointer<StepLayoutView> view = stepView_;
    const bool reduceMotion = environment_.reduceMotion;
    QWidget* host = stepHost_->parentWidget();
    // Placed by the layout now, so the first frame already shows it off its place.
    stepHost_->activate();
    // With a box 600 wide the page starts at x 600, and at a progress of 0.25 it stands at 450.
    // Under Reduce Motion the distance is 0, so the same arithmetic leaves it in place.
    const double slide = reduceMotion ? 0 : double(std::max(host->width(), view->width()));
    view->move(int(std::round(slide)), view->y());
    const int outgoingX = outgoingStep_ ? outgoingStep_->x() : 0;
    QObject::disconnect(entranceConnection_);
    entranceConnection_ = connect(entrance_, &AnimatedValue::changed, this, [this, view, effect, slide, outgoingX] {
        const double p = entrance_->value();
        // The old step leaves towards the leading edge, a whole width, as
        // it fades out; under Reduce Motion it only fades.
        if (outgoingStep_) {
            if (!entrance_->isAnimating()) {
                dropOutgoingStep();
            } else {
                if (auto* out = qobject_cast<QGraphicsOpacityEffect*>(outgoingStep_->graphicsEffect()))
                    out->setOpacity(std::clamp(1 - p, 0.0, 1.0));
                outgoingStep_->move(outgoingX - int(std::round(p * slide)), outgoingStep_->y());
            }
        }
        // Comes before any use of the effect, which belongs to the page and goes with it.
        if (!view || view != stepView_) return;
        effect->setOpacity(std::clamp(p, 0.0, 1.0));
        view->move(int(std::round((1 - p) * slide)), view->y());
        if (!entrance_->isAnimating()) {
            // Sets the exact resting place, whatever the last value of the spring was.
            view->move(0, view->y());
            view->setGraphicsEffect(nullptr);
        }
        view->placeGuide();
    });
    // Started last, when the starting place, the opacity and the handler are all ready for the
    // first tick.
    entrance_->animateTo(1, PillMotion::settle(reduceMotion));
}

// Makes the part under the page's texts and records the pointers by which refreshExtra updates it.
// A grant starts with its status row alone; refreshExtra adds the notes below it as the state asks
// for them.
QWidget* OnboardingWindowView::makeExtra() {
    using Extra = OnboardingWindowState::Extra;
    switch (state_->extra) {
    case Extra::grant: {
        auto* box = new QWidget();
        extraStack_ = new QVBoxLayout(box);
        extraStack_->setContentsMargins(0, 0, 0, 0);
        extraStack_->setSpacing(14);
        statusRow_ = new StatusRow(state_->status, box);
        extraStack_->addWidget(statusRow_);
        return box;
    }
    case Extra::speechModel:
        return modelStatus_ = new SpeechModelStatus(state_->speechModel);
    case Extra::practice:
        // Without the callback the page simply has no extra part.
        return practice_ = actions_.makePractice ? actions_.makePractice() : nullptr;
    case Extra::none:
        break;
    }
    return nullptr;
}

// The parts of the step view that follow the rights, the notes and the model.
void OnboardingWindowView::refreshExtra() {
    if (!stepView_) return;
    stepView_->setExpression(state_->page.expression);
    if (modelStatus_) {
        modelStatus_->setState(state_->speechModel);
        propagateEnvironment(modelStatus_, environment_);
    }
    // The stack exists on a grant's page alone, so the notes are skipped for the other steps.
    if (!extraStack_) return;
    if (statusRow_) statusRow_->setState(state_->status);
    QWidget* box = stepView_->extra();
    if (state_->restartNote) {
        if (!restartNote_) {
            restartNote_ = new RestartNote(*state_->restartNote, box);
            restartNote_->setEnvironment(environment_);
            extraStack_->addWidget(restartNote_);
            // The note is already in the layout and has its environment when it starts to come in.
            // Before the window is ready it just stands there.
            if (entranceReady_) restartNote_->playEntrance();
        }
        restartNote_->setState(*state_->restartNote);
    } else if (restartNote_) {
        dismiss(restartNote_);
        // Cleared at once, though the note may still be leaving: if the state asks for it again
        // meanwhile, a new one is made.
        restartNote_ = nullptr;
    }
    if (state_->stuckNote && !stuckNote_) {
        stuckNote_ = new StuckNote(*state_->stuckNote, box);
        stuckNote_->setEnvironment(environment_);
        extraStack_->addWidget(stuckNote_);
        if (entranceReady_) stuckNote_->playEntrance();
    } else if (!state_->stuckNote && stuckNote_) {
        dismiss(stuckNote_);
        stuckNote_ = nullptr;
    }
}

// The list can still hold entries whose notes have been deleted; their guarded pointers are null
// and are passed over.
std::vector<SetupNote*> OnboardingWindowView::leavingNotes() const {
    std::vector<SetupNote*> notes;
    for (const QPointer<SetupNote>& note : leavingNotes_)
        if (note && note->isLeaving()) notes.push_back(note);
    return notes;
}

// A note that goes while its step is on screen leaves the way it came; it
// deletes itself at the end.
void OnboardingWindowView::dismiss(SetupNote* note) {
    // With the window not ready there is no exit to play, so the note is deleted here. Either way
    // the caller must drop its own pointer afterwards.
    if (!entranceReady_) {
        delete note;
        return;
    }
    leavingNotes_.push_back(note);
    note->leave();
}

void OnboardingWindowView::rebuildButtons() {
    const ButtonsShown wanted{state_->primaryTitle, state_->primaryEmphasis, state_->secondaryTitle};
    // Unchanged buttons are kept, and with them their keyboard focus and pressed state, however
    // often refresh runs.
    if (buttonsShown_ == wanted) return;
    buttonsShown_ = wanted;
    while (QLayoutItem* item = buttonRow_->takeAt(0)) {
        // A click can lead here through the callback and setState, so the button may still be
        // handling that click; it is deleted later, not now. The layout item taken out is ours to
        // delete at once.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    primary_ = nullptr;
    secondary_ = nullptr;
    // The stretch comes first and pushes the buttons to the trailing end, with the main button
    // last.
    buttonRow_->addStretch(1);
    QWidget* row = buttonRow_->parentWidget();
    if (wanted.secondary) {
        secondary_ = makeButton(QString::fromStdString(*wanted.secondary), SetupButtonEmphasis::bordered, row);
        connect(secondary_, &QAbstractButton::clicked, this, [this] {
            if (actions_.performSecondaryAction) actions_.performSecondaryAction();
        });
        buttonRow_->addWidget(secondary_);
    }
    if (wanted.primary) {
        primary_ = makeButton(QString::fromStdString(*wanted.primary), wanted.emphasis, row);
        connect(primary_, &QAbstractButton::clicked, this, [this] {
            if (actions_.performPrimaryAction) actions_.performPrimaryAction();
        });
        buttonRow_->addWidget(primary_);
    }
    // New buttons missed the last setEnvironment, so the current one is passed to them here.
    propagateEnvironment(row, environment_);
}

} // namespace quillotte
