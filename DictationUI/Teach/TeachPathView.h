#pragma once

#include "DictationCore/Teach/TeachTake.h"
#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/LevelTileView.h"

#include <QLineF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class GuideView;

// One level's row on the path, as the page builds it from the takes.
struct PathLevel {
    std::int64_t number = 0;
    std::int64_t chapter = 0;
    TileState state = TileState::locked;
    std::vector<LevelTileStroke> strokes;
    // A chapter band above this row ("%d · %@"): only on a chapter's first level.
    std::optional<std::string> bandTitle;
    bool bandIsDone = false;
    // A level with no sentences here, which the course passes over: its
    // tile says so beside it.
    // This system's sentence sets have none for some levels, and a plain "not yet" tile would be untrue of them.
    bool isPassedOver = false;
    // Its sentences are to be written from what the course hears the user
    // miss, so none are here yet even where its chapter's others are.
    bool isWrittenFromMisses = false;
    friend bool operator==(const PathLevel&, const PathLevel&) = default;
};

// The row to bring into view, and the point of it (fractions of the row)
// that goes to the same point of the visible area.
struct PathScrollRequest {
    std::int64_t level = 0;
    double anchorX = 0.5;
    double anchorY = 0.4;
    friend bool operator==(const PathScrollRequest&, const PathScrollRequest&) = default;
};

// The deep set as a winding path: one row per level with its tile, a line
// on to the next row, the guide beside the level to do now, and a chapter
// band above each chapter's first level. It does not scroll itself: it asks
// its host to show the level to focus on when it is shown and whenever that
// level changes. Main thread.
class TeachPathView final : public QWidget, public EnvironmentAware {
public:
    struct Measures {
        QSizeF tile;
        double pitch;
    };
    static constexpr double bandHeight = 56;
    static constexpr double lineWidth = 5;
    static constexpr double guideSize = 44;
    static constexpr double guideSpacing = 10;

    using OnOpen = std::function<void(std::int64_t level)>;
    // The row's rectangle in this view and the request to show.
    using OnScroll = std::function<void(const QRect& row, const PathScrollRequest& request)>;

    TeachPathView(std::vector<PathLevel> levels, double amplitude, OnOpen onOpen, QWidget* parent = nullptr);
    ~TeachPathView() override;

    void setLevels(std::vector<PathLevel> levels);
    void setScrollHandler(OnScroll onScroll);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    // As tall as every row: a scroll view that fits it to its visible
    // height would leave nothing to scroll and the later levels out of reach.
    QSize minimumSizeHint() const override;

    // The first current level, else the last done one, else none.
    static std::optional<PathScrollRequest> focusRequest(const std::vector<PathLevel>& levels);
    // Done to done: the done graphic; done to current: the brand graphic;
    // otherwise (and with no next level) the quiet track.
    static DynamicColor segmentColor(TileState from, std::optional<TileState> to);
    // sin(i × π/4) × amplitude.
    static double offset(std::size_t index, double amplitude);
    static Measures measures(bool accessibilitySize);
    // The top edge of row i's tile.
    double rowTop(std::size_t index) const;
    QRect tileRect(std::size_t index) const;
    // The middle of row i's tile.
    QPointF tileCentre(std::size_t index) const;
    // The line from row i on to the next: from the row's middle on the path's
    // line (centre + offset i) to one pitch further down at centre + offset
    // i + 1, where the next row's own line starts unless a chapter band
    // stands between them (then it ends inside the band).
    QLineF segmentLine(std::size_t index) const;
    QWidget* tileButton(std::int64_t level) const;
    // The guide beside the first current level; none when no level is current.
    const GuideView* guide() const { return guides_.empty() ? nullptr : guides_.front(); }
    // One guide beside every current level.
    const std::vector<GuideView*>& guides() const { return guides_; }
    // The chapter bands, in path order; each reads as a heading.
    const std::vector<QWidget*>& bands() const { return bands_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeChildren();
    void scrollToFocus();

    std::vector<PathLevel> levels_;
    double amplitude_;
    OnOpen onOpen_;
    OnScroll onScroll_;
    ViewEnvironment environment_;
    std::vector<QWidget*> tiles_;
    std::vector<GuideView*> guides_;
    std::vector<QWidget*> bands_;
    std::optional<PathScrollRequest> lastRequest_;
};

} // namespace quillotte
