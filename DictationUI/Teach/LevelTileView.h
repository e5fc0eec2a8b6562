#pragma once

#include "DictationCore/Teach/TeachTake.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One sentence's mark on a level tile: a relative length (0 to 1) and what
// became of the sentence, none before it has a take.
struct LevelTileStroke {
    double length = 0;
    std::optional<TeachOutcome> outcome;
    friend bool operator==(const LevelTileStroke&, const LevelTileStroke&) = default;
};

// A level of the deep set as a small rounded tile: its number (a check mark
// once done) and up to five strokes, one per sentence. Draws its fields and
// nothing else. Main thread.
class LevelTileView final : public QWidget, public EnvironmentAware {
public:
    // Whether a screen reader meets the tile by its label, or passes it by
    // where the words beside it say what it shows.
    enum class Reading { named, hidden };

    LevelTileView(std::int64_t number, TileState state, std::vector<LevelTileStroke> strokes, QSizeF size,
                  double radius, QWidget* parent = nullptr, Reading reading = Reading::named);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

    // "Level %d, not yet", "Level %d, current, %d of 5 kept" (kept among all
    // strokes) or "Level %d, done".
    static std::string accessibilityLabel(std::int64_t number, TileState state,
                                          const std::vector<LevelTileStroke>& strokes);
    // In points: (size width / 60) × (18 + 16 × min(length, 1)), 18 units at 0 or below.
    static double strokeWidth(double length, double tileWidth);
    // The stroke's ink opacity: 0.55 on a locked tile, else 0.32 without a
    // take, 1 kept, 0.5 skipped.
    static double strokeOpacity(TileState state, const std::optional<TeachOutcome>& outcome);
    // The ink's opacity on the tile: 0.75 on a locked tile (1 with
    // increased contrast); the full ink on brand and done fills.
    static double inkOpacity(TileState state, bool increaseContrast);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t number_;
    TileState state_;
    std::vector<LevelTileStroke> strokes_;
    QSizeF size_;
    double radius_;
    ViewEnvironment environment_;
};

// The ring of eight rays that grows and fades behind a finished tile; its
// caller animates `amount` (0 none, 1 full). Main thread.
class CelebrationBurst final : public QWidget, public EnvironmentAware {
public:
    CelebrationBurst(QSizeF tile, double amount, QWidget* parent = nullptr);
    void setAmount(double amount);
    double amount() const { return amount_; }
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    // How far ray i's centre lies from the burst's centre before scaling.
    static double rayDistance(int i, QSizeF tile, double amount);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF tile_;
    double amount_;
    ViewEnvironment environment_;
};

} // namespace quillotte
