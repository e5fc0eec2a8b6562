#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace quillotte {

class FrameTicker;

// The spinning indicator of work whose amount is unknown, at the small
// control size: 16 points, eight spokes whose shade turns round once a
// second while it is shown. A progress bar to assistive technologies.
// Main thread.
class ActivityIndicator final : public QWidget {
public:
    static constexpr int smallSide = 16;
    static constexpr int spokes = 8;

    explicit ActivityIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {smallSide, smallSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FrameTicker* ticker_;
    QElapsedTimer clock_;
};

} // namespace quillotte
