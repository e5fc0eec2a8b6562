#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

namespace quillotte {

// The row of dots under a carousel's card: one 6-point circle per card, 8
// points apart, the shown card's in the primary colour at 70 %, the others
// at 20 %. It only shows where the user is, and is kept from assistive
// technology, which reads the card itself. Main thread.
class CarouselDots final : public QWidget, public EnvironmentAware {
public:
    static constexpr int diameter = 6;
    static constexpr int spacing = 8;
    static constexpr double shownOpacity = 0.7;
    static constexpr double otherOpacity = 0.2;

    CarouselDots(int count, int shown, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    // Where dot `index` is drawn.
    QRectF dotRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    int shown_;
    ViewEnvironment environment_;
};

} // namespace quillotte
