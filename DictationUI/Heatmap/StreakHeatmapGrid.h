#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Heatmap/HeatmapGeometry.h"
#include "DictationUI/Heatmap/HeatmapGridLayout.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FirstAppearance.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillotte {

class AnimatedValue;
class FitOrScroll;
class FittingStack;

// The calendar heat map of dictation days: one rounded square per day in
// week columns (oldest on the left) and weekday rows, month names above the
// columns where a month begins, weekday letters before the rows, outlines in
// the tint for today, the current streak and rest days, and a legend below.
// The grid fits its width or scrolls, opening on the latest week. On first
// showing the weekday letters fade in and the columns follow one after
// another (nothing moves under Reduce Motion). Each day is an accessibility
// element labelled, and hover-helped, by its label, verbatim. Main thread.
class StreakHeatmapGrid final : public QWidget, public EnvironmentAware, public FirstAppearance {
public:
    enum class AxisType { fixed, scaled };
    using Fill = std::function<DynamicColor(HeatmapShade)>;

    StreakHeatmapGrid(std::vector<HeatmapDay> days, DynamicColor tint, double cellSize, double gap, int firstWeekday,
                      AxisType axisType, const QString& gridLabel, const QString& legendLabel, Fill fill,
                      QWidget* parent = nullptr);
    ~StreakHeatmapGrid() override;

    HeatmapGeometry geometry() const;
    const std::vector<HeatmapGridLayout::Column>& columns() const { return columns_; }
    const std::map<std::size_t, std::string>& monthLabels() const { return labels_; }
    // 14 points for fixed axes, 10 for scaled ones.
    double legendGroupSpacing() const;
    bool hasAppeared() const { return hasAppeared_; }
    // The opacity of the weekday axis (index 0) or of column c (index c).
    double axisOpacity() const;
    double columnOpacity(std::size_t column) const;
    // The grid row (the scrolling content), the scroller and the legend.
    QWidget* gridRow() const;
    // The weekday axis as the accessibility element it is.
    QWidget* weekdayAxis() const;
    FitOrScroll* scroller() const { return scroller_; }
    FittingStack* legend() const { return legend_; }
    // The day cell widgets of the grid, in day order.
    const std::vector<QWidget*>& dayCells() const { return cells_; }
    // The week columns, oldest first: each a group of its month name and days.
    const std::vector<QWidget*>& weeks() const { return weeks_; }
    void finishAnimations();
    void showAppeared() override;

    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class GridRow;
    class DayCell;
    class LegendGroup;
    void build();
    QWidget* legendArrangement(int rows);

    std::vector<HeatmapDay> days_;
    DynamicColor tint_;
    double cellSize_;
    double gap_;
    int firstWeekday_;
    AxisType axisType_;
    Fill fill_;
    ViewEnvironment environment_;
    bool hasAppeared_ = false;
    std::vector<HeatmapGridLayout::Column> columns_;
    std::map<std::size_t, std::string> labels_;
    GridRow* row_ = nullptr;
    QWidget* axis_ = nullptr;
    FitOrScroll* scroller_ = nullptr;
    FittingStack* legend_ = nullptr;
    std::vector<QWidget*> cells_;
    // The week columns, each holding its month name's element and its days.
    std::vector<QWidget*> weeks_;
    std::vector<std::unique_ptr<AnimatedValue>> fades_;
};

} // namespace quillotte
