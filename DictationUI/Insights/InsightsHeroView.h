#pragma once

#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Heatmap/HeatmapDay.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The heat map's cells of a snapshot: its 182 days with their spoken labels.
std::vector<HeatmapDay> heatmapDays(const InsightsSnapshot& snapshot, std::string_view locale);
// "Monday, March 3, 2 dictations, part of your current streak".
std::string insightsDayLabel(const InsightsDay& day, std::string_view locale);

// The flame before the streak title, in `tint`, or without one in the
// primary colour at the quiet strength. Once a calendar day, the first flame shown after the day's goal
// is met bounces once: `claimBounce` is asked with today's "YYYY-MM-DD" and
// answers true only for the first ask of a day (it remembers the day). No
// bounce, and nothing asked, under Reduce Motion or frozen motion. Hidden
// from accessibility. Main thread.
class StreakFlame final : public QWidget {
public:
    using ClaimBounce = std::function<bool(const std::string& day)>;

    StreakFlame(const StreakSummary& streak, double size, std::optional<QColor> tint, ClaimBounce claimBounce,
                const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~StreakFlame() override;
    QSize sizeHint() const override;
    // How many bounces were played.
    int bounces() const { return bounces_; }
    double symbolScale() const;
    // Where the flame stands on the baseline of the text beside it.
    double baselineAt(int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    StreakSummary streak_;
    double size_;
    std::optional<QColor> tint_;
    ClaimBounce claimBounce_;
    ViewEnvironment environment_;
    std::unique_ptr<class AnimatedValue> lift_;
    bool asked_ = false;
    int bounces_ = 0;
};

// The first card of the usage tab, warm: the streak (flame, title, longest
// streak, the state of the streak) over the heat map, and today's goal ring
// with the week's rings; while a streak runs, the share stamp in its top
// trailing corner runs `onShare`. Side by side when wide enough, stacked
// otherwise. Main thread.
class InsightsHeroView final : public QWidget {
public:
    InsightsHeroView(const InsightsFacts& facts, bool isAtRisk, std::vector<HeatmapDay> heatmap,
                     std::function<void()> onShare, const ViewEnvironment& environment,
                     StreakFlame::ClaimBounce claimBounce = {}, QWidget* parent = nullptr);

    QWidget* shareStamp() const { return stamp_; }
    bool isWide() const { return wide_; }
    // The least width at which the columns stand side by side.
    int wideWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);

    QWidget* card_ = nullptr;
    QWidget* streakColumn_ = nullptr;
    QWidget* goalColumn_ = nullptr;
    QWidget* heatmap_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* stamp_ = nullptr;
    bool wide_ = true;
};

} // namespace quillotte
