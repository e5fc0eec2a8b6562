#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Teach/TeachLayout.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGraphicsOpacityEffect;
class QLabel;

namespace quillotte {

class AnimatedValue;

// The three checks before a set is recorded, with their symbols.
namespace VoicePreflightCopy {
std::array<std::string, 3> lines(bool isPhone);
inline constexpr std::array<std::string_view, 3> symbols{"speaker.slash", "person.wave.2", "headphones"};
} // namespace VoicePreflightCopy

// The preflight screen: a quiet room, the usual distance, no headphones;
// a switch not to show it again (the host stores it) and Start, which
// Return runs too. The three lines fade in once when it is first shown,
// at once under reduced motion. Main thread.
class VoicePreflightView final : public QWidget, public EnvironmentAware {
public:
    VoicePreflightView(bool isPhone, bool isSuppressed, std::function<void(bool)> onSuppressed,
                       std::function<void()> onStart, bool reduceMotion, QWidget* parent = nullptr);

    QCheckBox* doNotShowAgain() const { return switch_; }
    QAbstractButton* startButton() const { return start_; }
    // The lines' opacity now.
    double linesOpacity() const;
    // The lines' fade once the screen is shown.
    static constexpr Animation linesFade = Animation::easeOut(0.25);
    bool isFadingIn() const;
    void seekFadeForTesting(double seconds);
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> onStart_;
    bool reduceMotion_;
    bool hasAppeared_ = false;
    QGraphicsOpacityEffect* fade_;
    AnimatedValue* fadeIn_;
    QCheckBox* switch_;
    QAbstractButton* start_;
    TeachLayout::EnvironmentStyles styles_;
    std::vector<QLabel*> symbols_;
    void paintSymbols(const ViewEnvironment& environment);
};

} // namespace quillotte
