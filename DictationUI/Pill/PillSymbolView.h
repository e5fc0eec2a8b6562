#pragma once

#include "DictationUI/Motion/PillSymbolEffect.h"

#include <QColor>
#include <QWidget>

#include <string>

namespace quillotte {

class AnimatedValue;
class FrameTicker;

// The capsule's symbol and its effect: a bounce or a wiggle that plays once
// each time the symbol enters with it (never under Reduce Motion), a pulse
// that runs while it is asked for, a new symbol replacing the old one with a
// cross-fade, and the finished dictation's mark drawing itself on (fading in
// under Reduce Motion). Hidden from accessibility: the capsule that holds it
// leaves it out of its accessible children. Main thread.
class PillSymbolView final : public QWidget {
public:
    explicit PillSymbolView(QWidget* parent = nullptr);

    // `effect` is the one really used (PillSymbolPlan::effect).
    void setSymbol(const std::string& name, PillSymbolEffect effect, bool hasDrawnMark, bool reduceMotion);

    const std::string& symbolName() const { return name_; }
    PillSymbolEffect effect() const { return effect_; }
    // How often a one-shot effect has started.
    int oneShotCount() const { return oneShots_; }
    bool isPulsing() const;
    // How much of the drawn mark shows, 0 to 1.
    double drawnProgress() const;
    // Ends every running motion at its end state.
    void finishAnimations();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    std::string previousName_;
    PillSymbolEffect effect_ = PillSymbolEffect::none;
    bool hasDrawnMark_ = false;
    bool reduceMotion_ = false;
    bool started_ = false;
    int oneShots_ = 0;
    AnimatedValue* replace_;
    AnimatedValue* oneShot_;
    AnimatedValue* drawn_;
    FrameTicker* pulse_;
    double pulseStart_ = 0;
};

} // namespace quillotte
