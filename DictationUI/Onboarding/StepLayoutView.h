#pragma once

#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Onboarding/SetupStepStates.h"

#include <QPointer>
#include <QWidget>

namespace quillotte {

class GuideView;
class SetupSymbol;
class TextBlock;

// The page of one set-up step: its picture (the guide, or the step's symbol
// when the guide is off), its title and detail line, and under them the
// extra content the window gives it. The guide stands 96 points tall in a
// 54.4-point frame and overflows it up and to the left, so it is drawn on
// `overlayHost` (the step card), above everything, and the title sits at
// the same place either way.
class StepLayoutView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double graphicFrame = 54.4;
    static constexpr double guideSize = 96;
    static constexpr double guideOffsetX = -22.8;
    static constexpr double guideOffsetY = -20;

    StepLayoutView(const StepLayoutState& state, QWidget* extra, QWidget* overlayHost, QWidget* parent = nullptr);
    ~StepLayoutView() override;

    void setExpression(GuideExpression expression);
    GuideExpression expression() const { return expression_; }
    QWidget* extra() const { return extra_; }
    const TextBlock& title() const { return *title_; }
    GuideView* guide() const { return guide_; }
    // Puts the guide over the picture's frame again.
    void placeGuide();
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restyle();
    GuideExpression expression_;
    ViewEnvironment environment_;
    QWidget* graphic_;
    SetupSymbol* symbol_;
    QPointer<GuideView> guide_;
    TextBlock* title_;
    TextBlock* detail_;
    QWidget* extra_;
};

} // namespace quillotte
