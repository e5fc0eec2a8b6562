/*
 * Builds the whole screen once in the constructor, top to bottom in one column: titles, symbol
 * lines, divider, switch and start button. A later environment restyles those same widgets in
 * place and renders the symbols again, since a pixmap cannot change its ink. The fade runs from
 * the animated value through its changed signal into one opacity effect over the lines, and the
 * first show event starts it. A click on the start button and the Return key end in the same host
 * callback.
 */
#include "DictationUI/Teach/VoicePreflightView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceHairline.h"
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;

constexpr double symbolPointSize = 15;
constexpr int symbolFrameWidth = 22;

// A line's symbol at the leading edge of its 22-point frame, at the top of
// its own height.
class SymbolLabel final : public QLabel {
public:
    SymbolLabel() { setAlignment(Qt::AlignLeft | Qt::AlignTop); }
    QSize sizeHint() const override {
        // Rounded up, so a symbol with a fractional height is not cut off at the bottom.
        return {symbolFrameWidth, int(std::ceil(SymbolImage::sizeFor(symbolPointSize).height()))};
    }
    // The minimum equals the hint, so a narrow layout squeezes the text beside the symbol and not
    // the symbol's frame.
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Our symbol drawings come in one weight: the symbol font's medium has no stand-in on this system.
    // A symbol beside text is centred on the cap height of its font: its
    // baseline is half its height plus half that cap height from its top.
    static double baselineAt(int) {
        // A symbol 18 high beside a cap height of 10 gets its baseline at 9 + 5 = 14 from the top.
        // The height argument is ignored: the symbol sits at the top of its label, so a taller
        // label does not move its baseline.
        return SymbolImage::sizeFor(symbolPointSize).height() / 2 +
               QFontMetricsF(Fonts::systemFont(symbolPointSize)).capHeight() / 2;
    }
};
} // namespace

// The device changes just the middle line. The order must match that of the symbols array, because
// the view pairs the two by index.
std::array<std::string, 3> VoicePreflightCopy::lines(bool isPhone) {
    return {TeachStrings::text(Key::preflightRoom),
            TeachStrings::text(isPhone ? Key::preflightDistancePhone : Key::preflightDistanceMac),
            TeachStrings::text(Key::preflightHeadphones)};
}

VoicePreflightView::VoicePreflightView(bool isPhone, bool isSuppressed, std::function<void(bool)> onSuppressed,
                                       std::function<void()> onStart, bool reduceMotion, QWidget* parent)
    : QWidget(parent), onStart_(std::move(onStart)), reduceMotion_(reduceMotion) {
    setObjectName(QStringLiteral("teach.preflight"));
    markContainer(*this);
    setAccessibleName(QString::fromStdString(TeachStrings::text(Key::preflightAccessibility)));
    // A default environment styles the first build; the host's own arrives later through
    // setEnvironment, which applies every style registered here again.
    const ViewEnvironment environment;
    QVBoxLayout* stack = L::column(this, 16);
    stack->addWidget(
        styles_.add(L::text(TeachStrings::text(Key::preflightEyebrow), {}, this), L::twoLineEyebrowStyle, environment));
    stack->addWidget(styles_.add(L::heading(TeachStrings::text(Key::preflightTitle), {}, this),
                                 EditorialStyles::pageTitle, environment));

    QVBoxLayout* linesStack = nullptr;
    QWidget* lines = L::columnWidget(this, 14, &linesStack);
    const auto texts = VoicePreflightCopy::lines(isPhone);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The symbol stands on the line's first baseline like a letter of it.
        auto* row = new FirstBaselineRow(12, lines);
        auto* symbol = new SymbolLabel;
        hideFromAccessibility(*symbol);
        // Kept in line order, because paintSymbols uses the position in this vector to pick the
        // drawing.
        symbols_.push_back(symbol);
        row->addItem({symbol, 0, 0, true, [](int, int height) { return SymbolLabel::baselineAt(height); }});
        FirstBaselineRow::Item line;
        line.widget = styles_.add(L::text(texts[i], {}, nullptr), L::readingStyle, environment);
        line.priority = 1;
        row->addItem(std::move(line));
        linesStack->addWidget(row);
    }
    // Has to follow the loop, which fills symbols_; before it there would be nothing to paint.
    paintSymbols(environment);
    fade_ = new QGraphicsOpacityEffect(lines);
    // Under reduced motion the value starts at its end, 1, so the lines are opaque from the first
    // paint and showEvent has no animation to start.
    fadeIn_ = new AnimatedValue(reduceMotion_ ? 1.0 : 0.0, this);
    fade_->setOpacity(fadeIn_->value());
    // The clamp keeps the opacity within 0 to 1 even if an animation step lands slightly outside.
    connect(fadeIn_, &AnimatedValue::changed, this,
            [this] { fade_->setOpacity(std::clamp(fadeIn_->value(), 0.0, 1.0)); });
    // The widget takes ownership of the effect, so fade_ is a borrowed pointer that lives as long
    // as the lines. One effect on their container fades all three together.
    lines->setGraphicsEffect(fade_);
    stack->addWidget(lines);
    stack->addWidget(new VoiceHairline(this));

    // The switch with its title before it, in the system font at 13 points.
    const QString doNotShow = QString::fromStdString(TeachStrings::text(Key::preflightDoNotShow));
    auto* switchRow = new QWidget(this);
    auto* switchLayout = new QHBoxLayout(switchRow);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    auto* switchTitle = new TextBlock(doNotShow, EditorialStyles::system(13), switchRow);
    // The switch carries the same words as its accessible name, so a visible title left in the
    // tree would be read twice.
    hideFromAccessibility(*switchTitle);
    auto* toggle = new SwitchToggle(switchRow);
    toggle->setAccessibleName(doNotShow);
    switch_ = toggle;
    switch_->setObjectName(QStringLiteral("teach.preflight.doNotShowAgain"));
    // Set before the signal is connected, so restoring the stored state is not reported to the
    // host as a change by the user.
    switch_->setChecked(isSuppressed);
    switchLayout->addWidget(switchTitle, 0, Qt::AlignVCenter);
    switchLayout->addWidget(switch_, 0, Qt::AlignVCenter);
    switchLayout->addStretch(1);
    connect(switch_, &QCheckBox::toggled, this, [onSuppressed = std::move(onSuppressed)](bool on) {
        if (onSuppressed) onSuppressed(on);
    });
    stack->addWidget(switchRow);
    start_ = makeVoiceButton(VoiceButtonRank::bordered, TeachStrings::text(Key::preflightStart), this);
    start_->setObjectName(QStringLiteral("teach.preflight.start"));
    // One closure for the button and the key, so both do the same. It reads onStart_ when it runs,
    // and an empty callback does nothing.
    const auto start = [this] {
        if (onStart_) onStart_();
    };
    connect(start_, &QAbstractButton::clicked, this, start);
    // Not stored: the key is a child of this view and is destroyed with it.
    new VoiceReturnKey(this, start);
    stack->addWidget(start_, 0, Qt::AlignLeft);
}

// Ink and pixel ratio are baked into the pixmaps, so this must run again whenever the environment
// changes.
void VoicePreflightView::paintSymbols(const ViewEnvironment& environment) {
    const QColor ink = Painting::resolve(ColorToken::brandInk, environment);
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        symbols_[i]->setPixmap(QPixmap::fromImage(SymbolImage::render(
            VoicePreflightCopy::symbols[i], SymbolImage::sizeFor(symbolPointSize), ink, devicePixelRatioF())));
}

void VoicePreflightView::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    // The member is held as a plain QCheckBox, which knows no environment; the cast gets back to
    // the type that does.
    if (auto* toggle = dynamic_cast<SwitchToggle*>(switch_)) toggle->setEnvironment(environment);
    paintSymbols(environment);
    // New text styles can change the preferred size, so the parent layout is asked to measure
    // again.
    updateGeometry();
}

// Read from the effect, so this is the clamped value on screen and not the raw animated one.
double VoicePreflightView::linesOpacity() const { return fade_->opacity(); }

void VoicePreflightView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the view is shown again; the flag keeps the fade from
    // replaying after the first.
    if (hasAppeared_) return;
    hasAppeared_ = true;
    if (reduceMotion_) return;
    fadeIn_->animateTo(1, linesFade);
}

bool VoicePreflightView::isFadingIn() const { return fadeIn_->isAnimating(); }

void VoicePreflightView::seekFadeForTesting(double seconds) { fadeIn_->seekForTesting(seconds); }

} // namespace quillotte
