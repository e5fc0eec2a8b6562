/*
 * Builds and updates the parts a set-up step shows: symbols, a granted mark, status rows, notes
 * that slide in and out, and the speech model's progress. State and environment come in through
 * setters that restyle, repaint or rebuild. Sizes start from the body size, so a new reading scale
 * changes fixed sizes as well as fonts. Motion runs through AnimatedValue, whose changes trigger a
 * repaint or a new pose. A note that has left deletes itself, and SpeechModelStatus replaces its
 * children on a rebuild, so pointers to either can go stale.
 */
#include "DictationUI/Onboarding/SetupStepViews.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PoseEffect.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Onboarding/SetupStepLook.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quillotte {

namespace {

constexpr double tertiaryOpacity = 0.45;
// The least width of a symbol and of a mark, so what stands beside them starts at the same x while
// the body is small.
constexpr double markFrame = 20;

TextStyle bodyStyle(const ViewEnvironment& environment, int weight = 400) {
    TextStyle style = EditorialStyles::system(SetupStepLook::bodySize(environment.readingScale), weight);
    // Half the body size between lines: 7 at a body of 14.
    style.lineSpacing = SetupStepLook::bodySize(environment.readingScale) / 2;
    return style;
}

TextStyle quietBodyStyle(const ViewEnvironment& environment) {
    TextStyle style = bodyStyle(environment);
    style.ink = TextStyle::Ink::quiet;
    style.inkOpacity = EditorialType::quietInkOpacity(environment.increaseContrast);
    return style;
}

// takeAt hands over the item, and deleting an item leaves its widget alive, so both are deleted.
// Widgets inside a nested layout would not be reached.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) delete w;
        delete item;
    }
}

} // namespace

// --- SetupSymbol ---

SetupSymbol::SetupSymbol(std::string symbol, Ink ink, double pointSize, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), ink_(ink), pointSize_(pointSize) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void SetupSymbol::setSymbol(std::string symbol) {
    symbol_ = std::move(symbol);
    update();
}

void SetupSymbol::setPointSize(double pointSize) {
    pointSize_ = pointSize;
    setFixedSize(sizeHint());
    update();
}

void SetupSymbol::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

QSize SetupSymbol::sizeHint() const {
    const double side = SymbolImage::sizeFor(pointSize_).height();
    // Rounded up so a fraction of a pixel isn't cut off: a side of 17.2 gives 20 × 18.
    return QSize(int(std::ceil(std::max(markFrame, side))), int(std::ceil(side)));
}

void SetupSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = SymbolImage::sizeFor(pointSize_);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    QColor tint;
    switch (ink_) {
    case Ink::quiet:
        tint = Painting::primary(environment_, EditorialType::quietInkOpacity(environment_.increaseContrast));
        break;
    case Ink::accent:
        tint = Painting::resolve(ColorToken::accent, environment_);
        break;
    case Ink::tertiary:
        tint = Painting::primary(environment_, tertiaryOpacity);
        break;
    }
    SymbolImage::paint(painter, box, symbol_, tint);
}

// --- StatusMark ---

StatusMark::StatusMark(bool isGranted, QWidget* parent)
    : QWidget(parent), scale_(new AnimatedValue(1, this)), appearance_(new AnimatedValue(1, this)) {
    // A row made granted shows the check at once, without a bounce.
    bounce_.isGranted = isGranted;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(scale_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(appearance_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setFixedSize(sizeHint());
}

double StatusMark::appearance() const { return std::clamp(appearance_->value(), 0.0, 1.0); }

void StatusMark::finishAnimations() {
    scale_->finish();
    appearance_->finish();
}

StatusMark::~StatusMark() = default;

// The fade is decided against the old value, before bounce_.update is given the new one. Setting
// the same value again starts no fade.
void StatusMark::setGranted(bool granted) {
    // The mark that takes the other's place fades in with the row's appear
    // motion (the 0.2 s fade under Reduce Motion).
    if (granted != bounce_.isGranted) {
        appearance_->set(0);
        appearance_->animateTo(1, PillMotion::appear(environment_.reduceMotion));
    }
    if (bounce_.update(granted, environment_.reduceMotion)) {
        // The bounce: up a little and back with a lively spring.
        scale_->set(0.6);
        // At a body of 14 the disc grows from 9.24 to its full 15.4.
        scale_->animateTo(1, PillMotion::arrivalSpring);
    } else {
        scale_->set(1);
    }
    update();
}

void StatusMark::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    setFixedSize(sizeHint());
    update();
}

// The same formula as SetupSymbol's, so the symbol and the mark of a row get equal boxes at the
// same body size. The reading scale feeds it, which is why setEnvironment fixes the size again.
QSize StatusMark::sizeHint() const {
    const double side = SymbolImage::sizeFor(SetupStepLook::bodySize(environment_.readingScale)).height();
    return QSize(int(std::ceil(std::max(markFrame, side))), int(std::ceil(side)));
}

void StatusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double body = SetupStepLook::bodySize(environment_.readingScale);
    // The bounce scales the drawing alone, not the widget, so the row's layout holds still.
    const double diameter = body * 1.1 * scale_->value();
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QRectF disc(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    painter.setOpacity(appearance());
    if (!bounce_.isGranted) {
        painter.setPen(QPen(Painting::primary(environment_, tertiaryOpacity), std::max(1.0, body / 10)));
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(52, 199, 89));
    painter.drawEllipse(disc);
    QPainterPath check;
    // The points are fractions of the disc, so the check scales with the bounce. On a 15.4 disc it
    // runs from (4.3, 8.0) down to (6.8, 10.5) and up to (11.2, 5.5).
    check.moveTo(disc.left() + disc.width() * 0.28, disc.top() + disc.height() * 0.52);
    check.lineTo(disc.left() + disc.width() * 0.44, disc.top() + disc.height() * 0.68);
    check.lineTo(disc.left() + disc.width() * 0.73, disc.top() + disc.height() * 0.36);
    // A ninth of the disc, 1.7 at full size; at the start of a bounce 9.24 / 9 is about 1.0, so
    // the floor of 1.5 holds.
    painter.setPen(QPen(Qt::white, std::max(1.5, diameter / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

// --- StatusRow ---

StatusRow::StatusRow(StatusRowState state, QWidget* parent) : QWidget(parent), state_(std::move(state)) {
    // Read as its label alone ("Done. The microphone is on."), not the label
    // and then its own text again.
    markSingleElement(*this, QAccessible::StaticText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // 14 is a start value; restyle() below puts the body size in its place.
    symbol_ = new SetupSymbol(state_.symbol, SetupSymbol::Ink::quiet, 14, this);
    mark_ = new StatusMark(state_.isGranted, this);
    text_ = new TextBlock(this);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    restyle();
}

void StatusRow::setState(StatusRowState state) {
    state_ = std::move(state);
    symbol_->setSymbol(state_.symbol);
    // Before restyle(), which takes the text's weight and colour from the mark.
    mark_->setGranted(state_.isGranted);
    restyle();
}

void StatusRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    mark_->setEnvironment(environment);
    text_->setEnvironment(environment);
    restyle();
}

void StatusRow::restyle() {
    const bool granted = mark_->isGranted();
    symbol_->setPointSize(SetupStepLook::bodySize(environment_.readingScale));
    TextStyle style = bodyStyle(environment_, granted ? 600 : 400);
    style.lineLimit = 1;
    text_->setStyle(style);
    text_->setColor(Painting::primary(environment_, granted || environment_.increaseContrast ? 1.0 : 0.75));
    text_->setText(QString::fromStdString(state_.text), TextBlock::Change::crossFade);
    setAccessibleName(QString::fromStdString(state_.accessibilityLabel));
    // The weight, size or words may have changed the text's width, so the parent layout is told to
    // ask again.
    updateGeometry();
}

// --- Notes ---

SetupNote::SetupNote(std::string symbol, QWidget* parent) : QWidget(parent) {
    markSingleElement(*this, QAccessible::StaticText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    icon_ = new SetupSymbol(std::move(symbol), SetupSymbol::Ink::quiet, 14, this);
    column_ = new QWidget(this);
    auto* lines = new QVBoxLayout(column_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addWidget(column_, 1, Qt::AlignTop | Qt::AlignLeft);
}

// The note comes down from above its top edge while it fades in, and goes
// back up while it fades out; under Reduce Motion it only fades.
AnimatedValue& SetupNote::entranceValue() {
    // Made on the first animation; until then entrance() answers 1 and slide() 0, a note at rest
    // in its place.
    if (!entrance_) {
        entrance_ = new AnimatedValue(1, this);
        connect(entrance_, &AnimatedValue::changed, this, [this] { stepPose(); });
    }
    return *entrance_;
}

void SetupNote::animate(double target) {
    AnimatedValue& entrance = entranceValue();
    if (!graphicsEffect()) setGraphicsEffect(new PoseEffect(this));
    entrance.animateTo(target, PillMotion::appear(environment_.reduceMotion));
    // Sets the first pose without waiting for a tick, and finishes the job when animateTo has left
    // nothing running.
    stepPose();
}

// Needs entrance_, so it runs after entranceValue() has made it. While the value moves it poses
// the note; once it rests, the effect is removed (Qt deletes it) and a leaving note goes away.
void SetupNote::stepPose() {
    if (!entrance_->isAnimating()) {
        setGraphicsEffect(nullptr);
        if (isLeaving_) {
            hide();
            // deleteLater, not delete: this can run inside a signal of entrance_, which is a child
            // of the note.
            deleteLater();
        }
        return;
    }
    if (auto* effect = dynamic_cast<PoseEffect*>(graphicsEffect()))
        effect->setPose({1, slide(), std::clamp(entrance_->value(), 0.0, 1.0)});
}

void SetupNote::playEntrance() {
    // Cleared first: set(0) may reach stepPose() with nothing running, and a note still marked as
    // leaving would delete itself there.
    isLeaving_ = false;
    entranceValue().set(0);
    animate(1);
}

// Sets no start value, so a note still coming in turns back from where it is. The note deletes
// itself at the end; whoever keeps a pointer needs one that notices, such as a QPointer.
void SetupNote::leave() {
    isLeaving_ = true;
    animate(0);
}

double SetupNote::entrance() const { return entrance_ ? std::clamp(entrance_->value(), 0.0, 1.0) : 1; }

double SetupNote::slide() const {
    if (environment_.reduceMotion || !entrance_ || !entrance_->isAnimating()) return 0;
    // Before its first layout the note has no height yet: its own size then.
    const int tall = height() > 0 ? height() : sizeHint().height();
    // Negative is above its place: at 0.25 a note 40 tall stands at −30, and at 1 it is home.
    return -(1 - std::clamp(entrance_->value(), 0.0, 1.0)) * tall;
}

void SetupNote::finishEntrance() {
    if (entrance_) entrance_->finish();
}

// Order matters: restyleLines() draws the first line as the note and later ones as a countdown.
// The cast rests on the constructor giving column_ a QVBoxLayout.
void SetupNote::addLine(TextBlock* line) {
    lines_.push_back(line);
    static_cast<QVBoxLayout*>(column_->layout())->addWidget(line);
}

void SetupNote::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    restyleLines();
}

// The base constructor has no lines yet, so the subclasses call this after adding theirs.
void SetupNote::restyleLines() {
    icon_->setPointSize(SetupStepLook::bodySize(environment_.readingScale));
    column_->setMaximumWidth(int(SetupStepLook::noteColumnWidth(environment_.readingScale)));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TextBlock* line = lines_[i];
        TextStyle style = quietBodyStyle(environment_);
        if (i > 0) {
            // The countdown: tabular digits in the tertiary style.
            style.tabularDigits = true;
            line->setColor(Painting::primary(environment_, tertiaryOpacity));
        }
        line->setStyle(style);
    }
}

RestartNote::RestartNote(const RestartNoteState& state, QWidget* parent) : SetupNote("arrow.clockwise", parent) {
    addLine(new TextBlock(QString::fromStdString(state.note), {}, column_));
    countdown_ = new TextBlock(column_);
    addLine(countdown_);
    restyleLines();
    setState(state);
}

void RestartNote::setState(const RestartNoteState& state) {
    // The seconds left count down: a new number comes down from above.
    const bool counting = !countdown_->text().isEmpty() && state.countdown;
    // counting is read before setText replaces the old number. From none to 5 appears at once, 5
    // to 4 rolls, and a missing countdown empties and hides the line, so the next one starts
    // without a roll.
    countdown_->setVisible(state.countdown.has_value());
    countdown_->setText(state.countdown ? QString::fromStdString(*state.countdown) : QString(),
                        counting ? TextBlock::Change::numericRollDown : TextBlock::Change::instant);
    setAccessibleName(QString::fromStdString(state.accessibilityLabel));
}

StuckNote::StuckNote(const std::string& note, QWidget* parent) : SetupNote("exclamationmark.circle", parent) {
    const QString text = QString::fromStdString(note);
    addLine(new TextBlock(text, {}, column_));
    restyleLines();
    setAccessibleName(text);
}

// --- SpeechModelStatus ---

SpeechModelStatus::SpeechModelStatus(const SpeechModelStatusState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    rebuild();
}

void SpeechModelStatus::setState(const SpeechModelStatusState& state) {
    // Equal states leave the widgets, and a running roll, as they are.
    if (state == state_) return;
    // Taken before state_ is overwritten. Only downloading after downloading keeps the widgets;
    // another change rebuilds them, and a new StatusRow shows its mark without a bounce.
    const bool stillDownloading = state.kind == state_.kind && state.kind == SpeechModelStatusState::Kind::downloading;
    state_ = state;
    if (stillDownloading) {
        // Only the bar and its number move.
        if (bar_) bar_->setValue(int(state.progress * 1000));
        // The per cent figure counts up.
        if (line_) line_->setText(QString::fromStdString(state.progressText), TextBlock::Change::numericRoll);
        return;
    }
    rebuild();
}

void SpeechModelStatus::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // The children take their styles as they are made, so a new environment means new children.
    rebuild();
}

void SpeechModelStatus::rebuild() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    clearLayout(layout);
    // clearLayout has just deleted what these pointed to, and setState tests them for null.
    bar_ = nullptr;
    line_ = nullptr;
    using Kind = SpeechModelStatusState::Kind;
    if (state_.kind == Kind::downloading) {
        bar_ = new QProgressBar(this);
        // Thousandths, finer than whole per cent; the rest is cut off, so 0.4567 gives 456.
        bar_->setRange(0, 1000);
        bar_->setValue(int(state_.progress * 1000));
        bar_->setTextVisible(false);
        bar_->setMaximumWidth(320);
        bar_->setFixedHeight(6);
        // No alignment of its own: aligned, the bar would keep its hint's width, not the 320 points.
        layout->addWidget(bar_);
        TextStyle style = quietBodyStyle(environment_);
        style.tabularDigits = true;
        line_ = new TextBlock(QString::fromStdString(state_.progressText), style, this);
        layout->addWidget(line_);
    } else if (state_.kind == Kind::failed) {
        // One container holds the icon and the text, so clearLayout can delete the lot through a
        // single item.
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        auto* icon = new SetupSymbol("exclamationmark.circle", SetupSymbol::Ink::quiet, 13, row);
        icon->setEnvironment(environment_);
        h->addWidget(icon);
        h->addWidget(new TextBlock(QString::fromStdString(state_.failureText), quietBodyStyle(environment_), row), 1);
        layout->addWidget(row);
    } else {
        auto* statusRow = new StatusRow(state_.status, this);
        statusRow->setEnvironment(environment_);
        layout->addWidget(statusRow);
    }
}

} // namespace quillotte
