#pragma once

#include "DictationUI/Charts/WeekSparklineModel.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace quillotte {

class AnimatedValue;

// The words of each day of a week as small bars with the weekday letter
// under each, today's bold. The first sparkline to come on screen in the
// process grows its bars one after another (0.03 s apart, the gentle
// spring); every later one, and every one under Reduce Motion, stands at
// its heights at once. A changed day springs to its new height. Hidden from
// accessibility: callers speak `WeekSparklineModel::spokenSummary`. Main
// thread.
class WeekSparklineView final : public QWidget, public EnvironmentAware {
public:
    explicit WeekSparklineView(std::vector<WeekStripDay> days, QWidget* parent = nullptr);
    ~WeekSparklineView() override;

    void setDays(std::vector<WeekStripDay> days);
    bool hasGrown() const { return hasGrown_; }
    // The bar of day i as drawn now.
    QRectF barRect(int index) const;
    double barHeight(int index) const;
    void finishAnimations();

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double targetHeight(std::size_t index) const;
    double letterHeight() const;
    void syncBars(bool animate);

    std::vector<WeekStripDay> days_;
    ViewEnvironment environment_;
    bool hasGrown_ = false;
    std::vector<std::unique_ptr<AnimatedValue>> bars_;
};

} // namespace quillotte
