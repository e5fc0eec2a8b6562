/*
 * Draws the streak heat map as a tree of small widgets and fades it in column by column when it is
 * first shown. build() makes the tree from days_ and environment_: the week columns, a fade for
 * the axis and one per column, the row with its day squares, and the legend. The inner widgets
 * point back to the grid and read colours, sizes and fade values from it while painting, so many
 * changes need just a repaint. A new text size or locale makes setEnvironment() call build()
 * again, which replaces row_, legend_ and the cells, so pointers to them must not be kept across
 * it.
 */
#include "DictationUI/Heatmap/StreakHeatmapGrid.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/FitOrScroll.h"
#include "DictationUI/Kit/FittingStack.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Localized.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quillotte {

namespace {

enum class Mark { none, rest, today, streak };

// A square carries one outline at most, so the order of the tests is the priority: a rest day that
// is also today gets the dashed rest mark, and today inside a streak gets the today mark.
Mark markOf(const HeatmapDay& day) {
    if (day.isRestDay) return Mark::rest;
    if (day.isToday) return Mark::today;
    if (day.isInCurrentStreak) return Mark::streak;
    return Mark::none;
}

QPainterPath roundedSquare(const QRectF& rect, double radius) { return RoundedShapes::continuous(rect, radius); }

// The outline along the inside of the square's edge.
void paintMark(QPainter& painter, const QRectF& square, double radius, Mark mark, const QColor& tint) {
    if (mark == Mark::none) return;
    const double width = mark == Mark::today ? 1.5 : 1.0;
    QPen pen(tint, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (mark == Mark::rest) {
        // Qt measures dash patterns in pen widths, so dividing by the width keeps the dashes 2
        // long and the spaces 1.5 long whatever the width is.
        pen.setDashPattern({2.0 / width, 1.5 / width});
        pen.setDashOffset(0);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the width to keep the whole
    // stroke inside the square. A width of 1.5 insets by 0.75 and a corner radius of 2.64 becomes
    // 1.89, which keeps both curves parallel; the lower bound stops a tiny radius from turning
    // negative.
    const double inset = width / 2;
    painter.drawPath(roundedSquare(square.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset)));
}

QFont axisFont(double size, QFont::Weight weight) { return Fonts::systemFont(size, weight); }

} // namespace

// One day's square, its own accessibility element with its label as hover help.
class StreakHeatmapGrid::DayCell final : public QWidget {
public:
    // The cell keeps its own copy of the day, and its column only to find the fade it shares with
    // the rest of its week.
    DayCell(StreakHeatmapGrid* owner, const HeatmapDay& day, std::size_t column, QWidget* parent)
        : QWidget(parent), owner_(owner), day_(day), column_(column) {
        setAttribute(Qt::WA_TranslucentBackground);
        const QString label = QString::fromUtf8(day.label.data(), static_cast<qsizetype>(day.label.size()));
        setAccessibleName(label);
        // Tooltips guess at markup; a label is shown as the plain text it is.
        setToolTip(Qt::convertFromPlainText(label, Qt::WhiteSpaceNormal));
    }
    const HeatmapDay& day() const { return day_; }
    std::size_t column() const { return column_; }

protected:
    void paintEvent(QPaintEvent*) override {
        // Environment, size, fill and tint are read from the owner at each paint, so a change of
        // colours reaches the cell with a repaint and no rebuild.
        const ViewEnvironment& env = owner_->environment_;
        const double side = owner_->cellSize_;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set before the fill and the mark, so both fade together.
        painter.setOpacity(owner_->columnOpacity(column_));
        const QRectF square(0, 0, side, side);
        const double radius = owner_->geometry().cornerRadius();
        painter.fillPath(roundedSquare(square, radius), Painting::resolve(owner_->fill_(day_.shade), env));
        paintMark(painter, square, radius, markOf(day_), Painting::resolve(owner_->tint_, env));
    }

private:
    StreakHeatmapGrid* owner_;
    HeatmapDay day_;
    std::size_t column_;
};

// The weekday axis and the month labels; the day cells are its children.
class StreakHeatmapGrid::GridRow final : public QWidget {
public:
    explicit GridRow(StreakHeatmapGrid* owner) : QWidget(owner), owner_(owner) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    QSize sizeHint() const override {
        const HeatmapGeometry g = owner_->geometry();
        // Rounded up, since a size in whole pixels cut downwards would clip the last column or the
        // bottom row.
        return {static_cast<int>(std::ceil(g.rowWidth(owner_->columns_.size()) + labelOverflow())),
                static_cast<int>(std::ceil(g.rowHeight()))};
    }
    // How far the last month labels' text reaches past the row's width: the row reports it too, or the
    // scroller cuts the latest month's name.
    double labelOverflow() const {
        // The font must match the one paintEvent() uses, or the measured text and the drawn text
        // differ. With default sizes and two columns the row is 45 wide; a name 20 wide in column
        // 1 starts at 33, ends at 53 and gives an overflow of 8. Names that end inside the row
        // leave the result at 0.
        const HeatmapGeometry g = owner_->geometry();
        const QFontMetricsF metrics(axisFont(g.axisFontSize(), QFont::Medium));
        const double width = g.rowWidth(owner_->columns_.size());
        double overflow = 0;
        for (const auto& [column, text] : owner_->labels_)
            overflow = std::max(overflow, g.columnX(column) + metrics.horizontalAdvance(QString::fromStdString(text)) - width);
        return overflow;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment& env = owner_->environment_;
        const HeatmapGeometry g = owner_->geometry();
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor quiet = Painting::primary(env, EditorialType::quietInkOpacity(env.increaseContrast));
        painter.setPen(quiet);
        painter.setFont(axisFont(g.axisFontSize(), QFont::Medium));
        const QFontMetricsF metrics(painter.font());
        // The letters follow the axis fade; the opacity is set anew for each month name below,
        // which follows its column's fade.
        painter.setOpacity(owner_->axisOpacity());
        const auto symbols = HeatmapGridLayout::weekdaySymbols(owner_->firstWeekday_, env.locale);
        for (std::size_t r = 0; r < 7; ++r) {
            const QRectF frame = Painting::toQt(g.weekdaySymbol(r));
            const QString s = QString::fromStdString(symbols[r]);
            // drawText() takes the left end of the baseline, not a corner. Half the text width is
            // taken off to centre the letter, and the ascent is added to the top of the centred
            // line to reach its baseline.
            painter.drawText(QPointF(frame.center().x() - metrics.horizontalAdvance(s) / 2,
                                     frame.center().y() - metrics.height() / 2 + metrics.ascent()),
                             s);
        }
        // Names start at the column's leading edge and are drawn from a point, so a long one runs
        // past its three-cell frame instead of being cut there.
        for (const auto& [column, text] : owner_->labels_) {
            painter.setOpacity(owner_->columnOpacity(column));
            const QRectF frame = Painting::toQt(g.monthLabel(column));
            painter.drawText(QPointF(frame.x(), frame.center().y() - metrics.height() / 2 + metrics.ascent()),
                             QString::fromStdString(text));
        }
    }

private:
    StreakHeatmapGrid* owner_;
};

// One group of the legend: the shade ramp, the streak key or the rest-day key.
class StreakHeatmapGrid::LegendGroup final : public QWidget {
public:
    enum class Kind { ramp, streak, rest };
    // Made without a parent; the layout of the box it is added to gives it one.
    LegendGroup(StreakHeatmapGrid* owner, Kind kind) : owner_(owner), kind_(kind) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // These sums must mirror the steps x takes in paintEvent(). For the ramp with 12-wide
        // cells that is 4 + 48 + 12 + 4 = 68 plus the two captions; for a key it is 12 + 4 plus
        // its caption.
        const QFontMetricsF metrics(font());
        const double cell = owner_->cellSize_;
        double w = 0;
        if (kind_ == Kind::ramp)
            w = metrics.horizontalAdvance(caption(0)) + 4 + 4 * cell + 3 * 4 + 4 + metrics.horizontalAdvance(caption(1));
        else w = cell + 4 + metrics.horizontalAdvance(caption(0));
        return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(std::max(cell, metrics.height())))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment& env = owner_->environment_;
        const double cell = owner_->cellSize_;
        const double radius = owner_->geometry().cornerRadius();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(font());
        painter.setFont(font());
        const QColor quiet = Painting::primary(env, EditorialType::quietInkOpacity(env.increaseContrast));
        // Squares and text are each centred on the height, because either can be the taller one
        // when the text size grows.
        const double y = (height() - cell) / 2;
        const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        double x = 0;
        // Draws at the running x and moves it past the text and a space of 4, so the calls below
        // must stay in reading order.
        auto text = [&](const QString& s) {
            painter.setPen(quiet);
            painter.drawText(QPointF(x, baseline), s);
            x += metrics.horizontalAdvance(s) + 4;
        };
        if (kind_ == Kind::ramp) {
            text(caption(0));
            for (const HeatmapShade shade : {HeatmapShade::empty, HeatmapShade::light, HeatmapShade::medium, HeatmapShade::dark}) {
                // The same fill callback colours the day cells, so the ramp cannot drift from the
                // shades in the grid.
                painter.fillPath(roundedSquare(QRectF(x, y, cell, cell), radius), Painting::resolve(owner_->fill_(shade), env));
                x += cell + 4;
            }
            text(caption(1));
            return;
        }
        // Both keys show the outline without a fill, drawn by the function that marks the days.
        paintMark(painter, QRectF(x, y, cell, cell), radius, kind_ == Kind::streak ? Mark::streak : Mark::rest,
                  Painting::resolve(owner_->tint_, env));
        x += cell + 4;
        text(caption(0));
    }

private:
    // Hides QWidget::font() on purpose of use here: measuring and painting both take the axis
    // size, which follows the text scaling.
    QFont font() const { return axisFont(owner_->geometry().axisFontSize(), QFont::Normal); }
    // The index matters for the ramp alone, which has a caption at each end; the other kinds give
    // their one caption for any index.
    QString caption(int i) const {
        switch (kind_) {
        case Kind::ramp: return i == 0 ? QCoreApplication::translate("StreakHeatmapGrid", "Less")
                                       : QCoreApplication::translate("StreakHeatmapGrid", "More");
        case Kind::streak: return QCoreApplication::translate("StreakHeatmapGrid", "Streak");
        case Kind::rest: return QCoreApplication::translate("StreakHeatmapGrid", "Rest day");
        }
        return {};
    }

    StreakHeatmapGrid* owner_;
    Kind kind_;
};

StreakHeatmapGrid::StreakHeatmapGrid(std::vector<HeatmapDay> days, DynamicColor tint, double cellSize, double gap,
                                     int firstWeekday, AxisType axisType, const QString& gridLabel,
                                     const QString& legendLabel, Fill fill, QWidget* parent)
    : QWidget(parent), days_(std::move(days)), tint_(tint), cellSize_(cellSize), gap_(gap),
      firstWeekday_(firstWeekday), axisType_(axisType), fill_(std::move(fill)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Must run before the names are set, because it creates row_ and legend_.
    build();
    row_->setAccessibleName(gridLabel);
    legend_->setAccessibleName(legendLabel);
}

StreakHeatmapGrid::~StreakHeatmapGrid() = default;

// Computed afresh on each call, so it reflects the current environment_. A scale of 1.5 passes
// 16.5 as the axis text size, which the geometry then limits by the cell size.
HeatmapGeometry StreakHeatmapGrid::geometry() const {
    return {cellSize_, gap_, 11 * environment_.dynamicTypeScale};
}

QWidget* StreakHeatmapGrid::gridRow() const { return row_; }

QWidget* StreakHeatmapGrid::weekdayAxis() const { return axis_; }

double StreakHeatmapGrid::legendGroupSpacing() const { return axisType_ == AxisType::fixed ? 14 : 10; }

// The axis owns the first fade. Without fades it counts as fully visible.
double StreakHeatmapGrid::axisOpacity() const { return fades_.empty() ? 1 : fades_.front()->value(); }

double StreakHeatmapGrid::columnOpacity(std::size_t column) const {
    // Column c takes the animation of index c, which the axis shares at 0.
    const std::size_t i = column + 1;
    // Column 0 reads fades_[1], column 1 fades_[2]; an index past the end is drawn fully opaque.
    return i < fades_.size() ? fades_[i]->value() : 1;
}

// Builds new groups on every call, because a widget can have just one parent and each arrangement
// needs its own three. One row puts all groups side by side, two rows put the keys together under
// the ramp, and any other count stacks all three.
QWidget* StreakHeatmapGrid::legendArrangement(int rows) {
    auto* box = new QWidget;
    const int spacing = static_cast<int>(legendGroupSpacing());
    auto group = [this](LegendGroup::Kind kind) { return new LegendGroup(this, kind); };
    if (rows == 1) {
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(spacing);
        h->addWidget(group(LegendGroup::Kind::ramp));
        h->addWidget(group(LegendGroup::Kind::streak));
        h->addWidget(group(LegendGroup::Kind::rest));
        // The stretch takes the spare width, so the groups stay together at the leading edge.
        h->addStretch(1);
        return box;
    }
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(group(LegendGroup::Kind::ramp));
    if (rows == 2) {
        auto* h = new QHBoxLayout;
        h->setSpacing(spacing);
        h->addWidget(group(LegendGroup::Kind::streak));
        h->addWidget(group(LegendGroup::Kind::rest));
        h->addStretch(1);
        v->addLayout(h);
    } else {
        v->addWidget(group(LegendGroup::Kind::streak));
        v->addWidget(group(LegendGroup::Kind::rest));
    }
    return box;
}

void StreakHeatmapGrid::build() {
    const Calendar calendar = Calendar::gregorian(TimeZone::current());
    // Columns come first, since the month labels are chosen from them and the fades, week widgets
    // and row size below all follow their count.
    columns_ = HeatmapGridLayout::columns(days_, firstWeekday_, calendar);
    labels_ = HeatmapGridLayout::monthLabels(columns_, calendar, environment_.locale);

    // A widget holds one layout at a time, so the old one has to go before the new one is made at
    // the end. Deleting it leaves the widgets it arranged alive, and the loop below deals with
    // those.
    delete layout();
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child)) {
            // Hiding takes the old widget off the screen at once, while deleteLater() keeps
            // children() unchanged during this loop and puts off destruction until control returns
            // to the event loop.
            w->hide();
            w->deleteLater();
        }
    // These are plain pointers to widgets now due for deletion, so they are dropped before a fade
    // can ask them to repaint.
    cells_.clear();
    fades_.clear();
    // Once the grid has appeared, showEvent() does not run the cascade again, so rebuilt fades
    // must start at 1 or the new cells would stay invisible. Before that they wait at 0, unless
    // motion is reduced.
    const double initial = hasAppeared_ || environment_.reduceMotion ? 1 : 0;
    // One more than the columns, for the axis at index 0: three weeks make four fades.
    for (std::size_t i = 0; i < columns_.size() + 1; ++i) {
        auto fade = std::make_unique<AnimatedValue>(initial);
        // Captures the grid and not the widgets, so row_ and cells_ are looked up when the value
        // changes and a rebuild leaves no stale pointer here. Each step repaints the row and all
        // the cells.
        connect(fade.get(), &AnimatedValue::changed, this, [this] {
            if (row_) row_->update();
            for (QWidget* c : cells_) c->update();
        });
        fades_.push_back(std::move(fade));
    }

    row_ = new GridRow(this);
    const HeatmapGeometry g = geometry();
    // A screen reader meets the weekday axis first, read as one element:
    // "Rows, " and its seven letters; then each week, a group of its own
    // holding its month name, where it has one, and its days. The names and
    // letters are painted by the row.
    auto* axis = new QWidget(row_);
    markSingleElement(*axis, QAccessible::StaticText);
    axis->setGeometry(0, 0, static_cast<int>(std::ceil(g.axisWidth())), static_cast<int>(std::ceil(g.rowHeight())));
    const auto symbols = HeatmapGridLayout::weekdaySymbols(firstWeekday_, environment_.locale);
    QStringList letters;
    for (const auto& symbol : symbols) letters << QString::fromStdString(symbol);
    axis->setAccessibleName(localized("StreakHeatmapGrid", "Rows, %1", {letters.join(QStringLiteral(", "))}));
    axis_ = axis;
    weeks_.clear();
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        // The week is as wide as its cells; its month name reaches past it.
        auto* week = new QWidget(row_);
        week->setAttribute(Qt::WA_TranslucentBackground);
        // The week's origin in whole pixels. Frames from the geometry are in row coordinates, so
        // each child is rounded there first and then moved by -place; the cell at column 1, row 2
        // goes from (33, 47) to (0, 47) with default sizes.
        const QPoint place(static_cast<int>(g.columnX(c)), 0);
        week->setGeometry(
            QRect(place, QSize(static_cast<int>(std::ceil(g.cellSize)), static_cast<int>(std::ceil(g.rowHeight())))));
        weeks_.push_back(week);
        // A label is empty when its day has no date; such a week gets no name element for a screen
        // reader to stop at.
        if (const auto label = labels_.find(c); label != labels_.end() && !label->second.empty()) {
            auto* name = new QWidget(week);
            markSingleElement(*name, QAccessible::StaticText);
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            name->setGeometry(Painting::toQt(g.monthLabel(c)).toAlignedRect().translated(-place));
            name->setAccessibleName(QString::fromStdString(label->second));
        }
        for (std::size_t r = 0; r < 7; ++r) {
            const auto& cell = columns_[c][r];
            // Padding before the first day and after the last gets no widget, hence no tooltip and
            // no accessible element.
            if (!cell) continue;
            auto* w = new DayCell(this, *cell, c, week);
            w->setGeometry(Painting::toQt(g.cell(c, r)).toAlignedRect().translated(-place));
            cells_.push_back(w);
        }
    }
    // The size hint reads columns_ and labels_, so both have to be filled by now.
    row_->resize(row_->sizeHint());
    // The grid with one point above and below, fitting its width or scrolling.
    scroller_ = new FitOrScroll(row_);
    legend_ = new FittingStack;
    // Read as one element, by its label: the swatches and keys are drawn only.
    markSingleElement(*legend_, QAccessible::StaticText);
    // Added from the widest arrangement to the tallest.
    for (int rows = 1; rows <= 3; ++rows) legend_->addAlternative(legendArrangement(rows));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(std::lround(2 * gap_)));
    layout->addWidget(scroller_);
    layout->addWidget(legend_);
}

void StreakHeatmapGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later show events, as when the grid is hidden and shown again, do not replay the cascade.
    if (hasAppeared_) return;
    hasAppeared_ = true;
    for (std::size_t i = 0; i < fades_.size(); ++i) {
        // The axis at index 0, column c at index c (so the axis and column 0 start together).
        const int index = i == 0 ? 0 : static_cast<int>(i - 1);
        const auto animation = PillMotion::cascade(index, environment_.reduceMotion);
        // Without an animation the fade goes straight to its end value, so the column still
        // becomes visible.
        if (animation) fades_[i]->animateTo(1, *animation);
        else fades_[i]->set(1);
    }
}

void StreakHeatmapGrid::finishAnimations() {
    for (auto& fade : fades_) fade->finish();
}

// Reaches the final look without a cascade. Setting the flag matters as much as the values: a
// first show event that comes later then returns early.
void StreakHeatmapGrid::showAppeared() {
    hasAppeared_ = true;
    for (auto& fade : fades_) fade->set(1);
}

void StreakHeatmapGrid::setEnvironment(const ViewEnvironment& environment) {
    // Text size and locale change the geometry, the month names and the letters, which are fixed
    // in the widgets by build(). Other settings are read while painting and need no rebuild.
    const bool rebuild = environment.dynamicTypeScale != environment_.dynamicTypeScale ||
                         !canonicallyEqual(environment.locale, environment_.locale);
    // Stored before build(), which reads the scale and locale from here; the comparison above
    // needs the old value, so it comes first.
    environment_ = environment;
    if (environment.reduceMotion)
        for (auto& fade : fades_) fade->set(1);
    if (rebuild) {
        // build() replaces both widgets, and their accessible names are the copies used here, so
        // they are saved first and put on the new ones afterwards.
        const QString gridLabel = row_->accessibleName();
        const QString legendLabel = legend_->accessibleName();
        build();
        row_->setAccessibleName(gridLabel);
        legend_->setAccessibleName(legendLabel);
    }
    update();
    if (row_) row_->update();
}

} // namespace quillotte
