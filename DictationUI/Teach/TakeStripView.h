#pragma once

#include "DictationCore/Teach/TeachTake.h"
#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachMetrics.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace quillotte {

// One bar per sentence of a set, left to right: as tall as the kept take
// was loud, a stub for a skipped, missing or silent one, an outline for a
// take that came back with no words; a dot above the sentences with a miss.
// One accessibility element with the given label. Main thread.
class TakeStripView final : public QWidget, public EnvironmentAware {
public:
    struct Content {
        std::int64_t count = 0;
        std::map<std::int64_t, double> peaks;
        std::map<std::int64_t, TeachOutcome> outcomes;
        std::int64_t current = -1;
        std::string label;
        std::set<std::int64_t> misses;
        std::set<std::int64_t> empty;
    };
    static constexpr double barWidth = TeachMetrics::barWidth;
    static constexpr double columnGap = 12;

    TakeStripView(Content content, DynamicColor barTone, QWidget* parent = nullptr);
    void setContent(Content content);
    void setBarTone(DynamicColor barTone);
    const DynamicColor& barTone() const { return barTone_; }
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

    // 6 points, or 6 + 20 × min(peak, 1) for a kept take with a peak above 0.
    static double barHeight(const Content& content, std::int64_t index);
    double stripHeight() const { return content_.misses.empty() ? 26 : 35; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content content_;
    DynamicColor barTone_;
    ViewEnvironment environment_;
};

} // namespace quillotte
