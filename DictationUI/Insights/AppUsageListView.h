#pragma once

#include "DictationCore/Insights/Apps/AppUsageRow.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <string>
#include <vector>

namespace quillotte {

class TextBlock;

// Where the user dictates: one row per application, in the order given,
// with its icon, its name, a bar of its share and the share in per cent;
// "No apps recorded yet." without rows. Purely presentational: it keeps no
// state and loads nothing. Each row is one accessibility element. Main
// thread.
class AppUsageListView final : public QWidget, public EnvironmentAware {
public:
    static constexpr int rowSpacing = 8;
    static constexpr int partSpacing = 8;
    static constexpr int iconSize = 18;
    static constexpr int nameWidth = 128;
    static constexpr int barHeight = 8;
    static constexpr double barStub = 2;
    static constexpr int percentWidth = 44;

    explicit AppUsageListView(std::vector<AppUsageRow> rows, QWidget* parent = nullptr);

    // The share × 100 rounded to a whole number, halves away from zero, and
    // "%": 0.125 is "13%", 0.004 "0%", 1 "100%".
    static std::string percentText(double share);
    // The name, the percentage and the count of dictations ("Notes, 42%, 17
    // dictations").
    static std::string spokenLabel(const AppUsageRow& row);
    // The filled part of a bar `barWidth` wide: max(share × width, 2).
    static double fillWidth(double share, double barWidth);

    const std::vector<AppUsageRow>& rows() const { return rows_; }
    // The row widgets, in order (none without rows).
    const std::vector<QWidget*>& rowViews() const { return rowViews_; }
    TextBlock* emptyText() const { return empty_; }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    std::vector<AppUsageRow> rows_;
    std::vector<QWidget*> rowViews_;
    std::vector<EnvironmentAware*> bars_;
    TextBlock* empty_ = nullptr;
};

} // namespace quillotte
