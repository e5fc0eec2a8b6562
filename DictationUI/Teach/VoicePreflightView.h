#pragma once

#include "DictationUI/Motion/Animation.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <string_view>

class QAbstractButton;
class QCheckBox;
class QGraphicsOpacityEffect;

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
class VoicePreflightView final : public QWidget {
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
};

} // namespace quillotte
