#include "DictationUI/Teach/VoicePreflightView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceHairline.h"
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;
} // namespace

std::array<std::string, 3> VoicePreflightCopy::lines(bool isPhone) {
    return {TeachStrings::text(Key::preflightRoom),
            TeachStrings::text(isPhone ? Key::preflightDistancePhone : Key::preflightDistanceMac),
            TeachStrings::text(Key::preflightHeadphones)};
}

VoicePreflightView::VoicePreflightView(bool isPhone, bool isSuppressed, std::function<void(bool)> onSuppressed,
                                       std::function<void()> onStart, bool reduceMotion, QWidget* parent)
    : QWidget(parent), onStart_(std::move(onStart)), reduceMotion_(reduceMotion) {
    setObjectName(QStringLiteral("teach.preflight"));
    setAccessibleName(QString::fromStdString(TeachStrings::text(Key::preflightAccessibility)));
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
        auto* row = new QWidget(lines);
        QHBoxLayout* h = L::row(row, 12);
        auto* symbol = new QLabel(row);
        hideFromAccessibility(*symbol);
        symbol->setFixedWidth(22);
        symbols_.push_back(symbol);
        h->addWidget(symbol, 0, Qt::AlignTop);
        h->addWidget(styles_.add(L::text(texts[i], {}, row), L::readingStyle, environment), 1);
        linesStack->addWidget(row);
    }
    paintSymbols(environment);
    fade_ = new QGraphicsOpacityEffect(lines);
    fadeIn_ = new AnimatedValue(reduceMotion_ ? 1.0 : 0.0, this);
    fade_->setOpacity(fadeIn_->value());
    connect(fadeIn_, &AnimatedValue::changed, this,
            [this] { fade_->setOpacity(std::clamp(fadeIn_->value(), 0.0, 1.0)); });
    lines->setGraphicsEffect(fade_);
    stack->addWidget(lines);
    stack->addWidget(new VoiceHairline(this));

    switch_ = new QCheckBox(QString::fromStdString(TeachStrings::text(Key::preflightDoNotShow)), this);
    switch_->setObjectName(QStringLiteral("teach.preflight.doNotShowAgain"));
    switch_->setFont(Fonts::systemFont(13));
    switch_->setChecked(isSuppressed);
    connect(switch_, &QCheckBox::toggled, this, [onSuppressed = std::move(onSuppressed)](bool on) {
        if (onSuppressed) onSuppressed(on);
    });
    stack->addWidget(switch_);
    start_ = makeVoiceButton(VoiceButtonRank::bordered, TeachStrings::text(Key::preflightStart), this);
    start_->setObjectName(QStringLiteral("teach.preflight.start"));
    const auto start = [this] {
        if (onStart_) onStart_();
    };
    connect(start_, &QAbstractButton::clicked, this, start);
    new VoiceReturnKey(this, start);
    stack->addWidget(start_, 0, Qt::AlignLeft);
}

void VoicePreflightView::paintSymbols(const ViewEnvironment& environment) {
    const QColor ink = Painting::resolve(ColorToken::brandInk, environment);
    for (std::size_t i = 0; i < symbols_.size(); ++i)
        symbols_[i]->setPixmap(QPixmap::fromImage(
            SymbolImage::render(VoicePreflightCopy::symbols[i], SymbolImage::sizeFor(15), ink, devicePixelRatioF())));
}

void VoicePreflightView::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    paintSymbols(environment);
    updateGeometry();
}

double VoicePreflightView::linesOpacity() const { return fade_->opacity(); }

void VoicePreflightView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (hasAppeared_) return;
    hasAppeared_ = true;
    if (reduceMotion_) return;
    fadeIn_->animateTo(1, linesFade);
}

bool VoicePreflightView::isFadingIn() const { return fadeIn_->isAnimating(); }

void VoicePreflightView::seekFadeForTesting(double seconds) { fadeIn_->seekForTesting(seconds); }

} // namespace quillotte
