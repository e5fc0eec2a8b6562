#pragma once

#include "DictationUI/Kit/ViewEnvironment.h"
#include "DictationUI/Pill/PillContentState.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace quillotte {

class AnimatedValue;
class PillSymbolView;
class WaveformView;

// The drawn content of the floating pill: while a session shows, a capsule
// with the state's symbol, the live waveform, a one-line label, a tag and a
// button; while none shows, a small resting mark at the bottom. Its words
// come from PillPresentation; this view adds the layout, the surface, the
// motion (appear, hide, content fades, the finished count rolling up and
// the small drop), click-to-cancel and the report of the capsule's width.
// Main thread.
class PillContentView final : public QWidget {
public:
    struct Callbacks {
        std::function<void()> onAction;
        std::function<void()> onCancel;
        std::function<void(double)> onCapsuleWidth;
        // The drawn shapes moved (an appear, a hide, the arrival drop).
        std::function<void()> onShapeChanged;
    };

    explicit PillContentView(QWidget* parent = nullptr);
    ~PillContentView() override;

    void setInputs(const PillContentInputs& inputs);
    void setCallbacks(Callbacks callbacks);
    void setEnvironment(const ViewEnvironment& environment);

    const PillContentState& state() const { return state_; }
    PillContentState::Body body() const { return state_.body(inputs_); }
    // The capsule's rectangle at rest, in this view's coordinates (the
    // arrival drop included).
    QRectF capsuleRect() const;
    QRectF restingMarkRect() const;
    // The capsule's natural width for the shown presentation.
    double capsuleWidth() const { return capsuleWidth_; }
    // The label as drawn (elided when the capsule is at its widest).
    QString drawnLabel() const;
    // How far the capsule shows, 0 hidden to 1 shown.
    double presence() const;
    double arrivalDrop() const;
    std::int64_t drawnCount() const;
    PillSymbolView* symbolView() const { return symbol_; }
    WaveformView* waveformView() const { return waveform_; }
    QPushButton* actionButton() const { return button_; }
    // Ends every running motion at its end state (renders and tests).
    void finishAnimations();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyInputs(bool firstTime);
    void layoutCapsule();
    void startGreeting();
    void fireGreeting();

    PillContentInputs inputs_;
    ViewEnvironment environment_;
    Callbacks callbacks_;
    PillContentState state_;
    std::optional<PillSymbolPlan::DoneWords> greetedWords_;
    bool greetingPending_ = false;
    bool started_ = false;
    double capsuleWidth_ = PillMetrics::minimumWidth;
    double labelWidth_ = 0;
    PillSymbolView* symbol_;
    WaveformView* waveform_;
    QPushButton* button_;
    AnimatedValue* presence_;
    AnimatedValue* contentOpacity_;
    AnimatedValue* width_;
    AnimatedValue* counted_;
    AnimatedValue* drop_;
    AnimatedValue* greetingWait_;
};

} // namespace quillotte
