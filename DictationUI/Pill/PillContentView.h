#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/Pill/PillContentState.h"

#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;

class QPainter;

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
        // The size the view asks for changed while its capsule settles.
        std::function<void()> onSizeChanged;
    };

    explicit PillContentView(QWidget* parent = nullptr);
    ~PillContentView() override;

    void setInputs(const PillContentInputs& inputs);
    // A new level of the live waveform: only the waveform is drawn again,
    // the capsule around it stays as it is.
    void setWaveform(const WaveformSampleBuffer& waveform);
    void setCallbacks(Callbacks callbacks);
    void setEnvironment(const ViewEnvironment& environment);

    const PillContentState& state() const { return state_; }
    PillContentState::Body body() const { return state_.body(inputs_); }
    // The capsule's rectangle at rest, in this view's coordinates (the
    // arrival drop included).
    QRectF capsuleRect() const;
    QRectF restingMarkRect() const;
    // The capsule's shape as drawn now: between the resting mark and the
    // capsule while one morphs into the other.
    QRectF drawnCapsuleRect() const;
    // The capsule's natural width for the shown presentation.
    double capsuleWidth() const { return capsuleWidth_; }
    // The label as drawn: one line, cut at its tail when it is longer than
    // the capsule at its widest.
    QString drawnLabel() const;
    int labelLineCount() const { return static_cast<int>(labelFit_.lines.size()); }
    double labelPointSize() const { return labelFit_.pointSize; }
    // How far the capsule shows, 0 hidden to 1 shown.
    double presence() const;
    double arrivalDrop() const;
    std::int64_t drawnCount() const;
    PillSymbolView* symbolView() const { return symbol_; }
    WaveformView* waveformView() const { return waveform_; }
    QPushButton* actionButton() const { return button_; }
    // The row's opacity: it fades in as the capsule comes and out as it goes.
    double rowOpacity() const;
    // While the label changes, the text it changes from (empty otherwise) and
    // how far the change has gone, 0 to 1: the places whose character changed
    // roll, the rest stand still.
    QString labelChangingFrom() const;
    double labelChange() const;
    // Ends every running motion at its end state (renders and tests).
    void finishAnimations();
    // Puts every running motion at `seconds` after its start.
    void seekAnimationsForTesting(double seconds);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyInputs(bool firstTime);
    WaveformFrame waveformFrame() const;
    void layoutCapsule();
    void paintRow(QPainter& painter, const QRectF& capsule) const;
    static QPainterPath capsuleOutline(const QRectF& capsule);
    bool clickIsOnCapsule(QPointF at) const;
    void startGreeting();
    void fireGreeting();

    PillContentInputs inputs_;
    ViewEnvironment environment_;
    Callbacks callbacks_;
    PillContentState state_;
    std::optional<PillSymbolPlan::DoneWords> greetedWords_;
    bool greetingPending_ = false;
    bool started_ = false;
    // A frame of the capsule's motion is waiting to be laid out and drawn.
    bool frameDue_ = false;
    double capsuleWidth_ = PillMetrics::minimumWidth;
    // The width the capsule set out from on its way to capsuleWidth_.
    double settlingFrom_ = PillMetrics::minimumWidth;
    QSize lastHint_;
    double labelWidth_ = 0;
    struct LabelFit {
        std::vector<QString> lines;
        double pointSize = 13;
        double width = 0;
    };
    static LabelFit fitLabel(const QString& text, double available);
    // The label as drawn now: the rolling count in done, else the fitted label.
    LabelFit drawnFit() const;
    // Starts the label's change from the one drawn so far, with `animation`,
    // or shows the new one at once without.
    void changeLabel(std::optional<Animation> animation);
    void paintLabel(QPainter& painter, double x, double mid) const;
    LabelFit labelFit_;
    LabelFit drawnFit_;
    LabelFit changingFrom_;
    bool changeReduced_ = false;
    bool capsuleInserted_ = false;
    bool pressedOnCapsule_ = false;
    PillSymbolView* symbol_;
    WaveformView* waveform_;
    QPushButton* button_;
    AnimatedValue* presence_;
    AnimatedValue* rowOpacity_;
    AnimatedValue* labelChange_;
    AnimatedValue* width_;
    AnimatedValue* drop_;
    AnimatedValue* greetingWait_;
};

} // namespace quillotte
