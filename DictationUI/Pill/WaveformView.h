#pragma once

#include "DictationUI/Pill/WaveformSweep.h"

#include <QColor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace quillotte {

class FrameTicker;

// A row of short rounded bars showing the microphone level of the last
// moments, and a soft highlight that sweeps across them while the recording
// is written down or tidied up. Its clock runs while the levels are live or
// the sweep moves, and only while the view is shown; stilled bars stop it.
// Hidden from accessibility. Main thread.
class WaveformView final : public QWidget {
public:
    using Clock = std::function<double()>;

    explicit WaveformView(QWidget* parent = nullptr);
    ~WaveformView() override;

    // Every input at once; a change of work carries the sweep's place over.
    void setFrame(const WaveformFrame& frame, QColor tint);
    const WaveformFrame& frame() const { return frame_; }
    // Seconds of the sweep's work so far (0 without work).
    double elapsed() const;
    bool clockIsRunning() const;
    // A clock of seconds for the sweep; the steady clock by default.
    void setClockForTesting(Clock clock);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateClock();

    WaveformFrame frame_;
    QColor tint_;
    std::optional<double> workBegan_;
    Clock now_;
    FrameTicker* ticker_;
};

} // namespace quillotte
