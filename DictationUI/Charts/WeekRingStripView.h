#pragma once

#include "DictationUI/Charts/WeekRingStripModel.h"
#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FirstAppearance.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AnimatedValue;

// One week as a row of small rings, one per day: a ring filling with the
// day's share of the goal (a check mark once met), a dashed ring for a rest
// day, a dashed ring or a faint dot for days to come (dimmed), each over
// its weekday letter. On first showing the rings draw in one after another,
// once per process for a once key; under Reduce Motion they are filled at
// once. Each day is one accessibility element labelled by `label`. A cell
// belongs to its day (`DayKey` as year-month-day), not to its place: a new
// week's days show their own values at once, a kept day's new value
// springs. The letter stands 6 points under the ring; the ring's stroke
// lies centred on its outline, so the strip keeps half the widest line
// above the rings, where the stroke would otherwise be cut. Main thread.
class WeekRingStripView final : public QWidget, public EnvironmentAware, public FirstAppearance {
public:
    using FutureStyle = WeekRingStripModel::FutureStyle;
    // A widget's painting is clipped to its rectangle: room above the rings
    // for the outer half of the widest stroke. A caller that lines the
    // ring's frame up with its neighbours takes it off the spacing above.
    static constexpr double strokeRoom = 2;

    WeekRingStripView(std::vector<WeekStripDay> days, DynamicColor tint, DynamicColor track, double ringSize,
                      FutureStyle futureStyle, std::function<std::string(const WeekStripDay&)> label,
                      std::optional<std::string> onceKey, QWidget* parent = nullptr);
    ~WeekRingStripView() override;

    void setDays(std::vector<WeekStripDay> days);
    bool hasDrawn() const { return hasDrawn_; }
    // The ring's frame of day i (the circle fills it) in the strip.
    QRectF ringFrame(int index) const;
    // The arc's end of day i as drawn now.
    double shownArcEnd(int index) const;
    WeekRingStripModel::Ring ringOf(int index) const;
    QWidget* cell(int index) const;
    void finishAnimations();
    void showAppeared() override;

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cell;
    void rebuild();
    bool onceKeyPlayed() const;

    std::vector<WeekStripDay> days_;
    DynamicColor tint_;
    DynamicColor track_;
    double ringSize_;
    FutureStyle futureStyle_;
    std::function<std::string(const WeekStripDay&)> label_;
    std::optional<std::string> onceKey_;
    ViewEnvironment environment_;
    bool hasDrawn_ = false;
    // One per day, in the days' order; each cell owns its day's arc.
    std::vector<Cell*> cells_;
};

} // namespace quillotte
