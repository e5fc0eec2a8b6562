/*
 * Draws one row per category with a name, a bar and a count, and grows the bars when the view is
 * first shown. setShares stores the shares, and rebuild derives the model from them and matches
 * the row widgets to it, so shares_, model_.rows and rows_ agree in length and index. A row keeps
 * just its index and reads the data, the environment and the growth from its owner when it paints.
 * growth_ goes from 0 to 1 and repaints the rows as it changes. There is no layout object: place
 * sets the rows' geometry.
 */
#include "DictationUI/Charts/CategoryBarsView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Localized.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quillotte {

namespace {
QFont nameFont() { return Fonts::systemFont(CategoryBarsModel::textSize); }
QFont countFont() { return Fonts::systemFont(CategoryBarsModel::textSize, QFont::DemiBold); }
double lineHeight() { return QFontMetricsF(nameFont()).height(); }

void capsule(QPainter& painter, const QRectF& rect, const QColor& color) {
    // A radius of half the height makes the ends round.
    painter.fillPath(RoundedShapes::continuous(rect, rect.height() / 2), color);
}
} // namespace

// A child widget of the view that reads the view's private members through owner_. Its index must
// stay below the number of model rows, because it is used unchecked at each paint.
class CategoryBarsView::Row final : public QWidget {
public:
    Row(CategoryBarsView* owner, int index) : QWidget(owner), owner_(owner), index_(index) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setIndex(int index) { index_ = index; }

    // At accessibility text sizes the name, the bar and the count stand one below the other
    // instead of side by side.
    bool stacked() const { return owner_->environment_.isAccessibilityTextSize(); }

    // From the owner's size, so it holds before the row was laid out.
    QRectF barRegion() const {
        const double rowWidth = owner_->width();
        if (stacked()) return {0, lineHeight() + CategoryBarsModel::stackedSpacing, rowWidth, CategoryBarsModel::barHeight};
        const double x = owner_->nameWidth_ + CategoryBarsModel::itemSpacing;
        // The bar gets what the name column, the count column and two gaps leave over. With a view
        // 400 wide and names 120 wide, x is 130 and w is 400 - 130 - 10 - 44 = 216. In a narrow
        // view w would go below 0, so it is held at 0.
        const double w = rowWidth - x - CategoryBarsModel::itemSpacing - CategoryBarsModel::countWidth;
        return {x, (owner_->rowHeight() - CategoryBarsModel::barHeight) / 2, std::max(0.0, w), CategoryBarsModel::barHeight};
    }

    double fillWidth() const {
        const auto& row = owner_->model_.rows[static_cast<std::size_t>(index_)];
        const double width = barRegion().width();
        // Under Reduce Motion the growth value is left out altogether, so the bar has its full
        // length even if the animation has not run.
        if (owner_->environment_.reduceMotion) return CategoryBarsModel::fillWidth(width, row.fraction, true, true);
        return CategoryBarsModel::growingFillWidth(width, row.fraction, owner_->growth_->value());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto& row = owner_->model_.rows[static_cast<std::size_t>(index_)];
        const ViewEnvironment& env = owner_->environment_;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Painting::primary(env);
        const QColor track = Painting::resolve(EditorialTint::track(), env);
        const QRectF bar = barRegion();
        capsule(painter, bar, track);
        // Painted over the track. A fraction of 0 still yields the shortest fill, but in the
        // track's colour, so that it does not look like a small share.
        capsule(painter, QRectF(bar.x(), bar.y(), fillWidth(), bar.height()),
                row.fraction > 0 ? Painting::resolve(owner_->tint_, env) : track);
        painter.setPen(ink);
        const QString name = QString::fromStdString(row.name);
        const QString count = QString::fromStdString(row.count);
        const QFontMetricsF nameMetrics(nameFont());
        const QFontMetricsF countMetrics(countFont());
        if (stacked()) {
            painter.setFont(nameFont());
            painter.drawText(QPointF(0, nameMetrics.ascent()), name);
            painter.setFont(countFont());
            // The count's line begins one stacked gap below the bar, which is the space rowHeight
            // reserves for it. Stacked texts have the whole row width and are not elided.
            painter.drawText(QPointF(0, bar.bottom() + CategoryBarsModel::stackedSpacing + countMetrics.ascent()), count);
            return;
        }
        // Centres the name's line in the row; the count is drawn on the same baseline, so the two
        // line up despite their different weights.
        const double baseline = (height() - nameMetrics.height()) / 2 + nameMetrics.ascent();
        painter.setFont(nameFont());
        painter.drawText(QPointF(0, baseline), nameMetrics.elidedText(name, Qt::ElideRight, owner_->nameWidth_));
        painter.setFont(countFont());
        const QString shown = countMetrics.elidedText(count, Qt::ElideRight, CategoryBarsModel::countWidth);
        // The count is cut to its column first and then set against the right edge by its measured
        // width, so counts of different lengths end at the same place.
        painter.drawText(QPointF(width() - countMetrics.horizontalAdvance(shown), baseline), shown);
    }

private:
    CategoryBarsView* owner_;
    int index_;
};

CategoryBarsView::CategoryBarsView(const std::vector<AppGroupShare>& shares, DynamicColor tint, double nameWidth,
                                   QWidget* parent)
    : QWidget(parent), tint_(tint), nameWidth_(nameWidth), growth_(std::make_unique<AnimatedValue>(0)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A repaint is enough while the bars grow, since the growth changes the fill and not the
    // geometry. The lambda goes through rows_ each time, so rows added or removed later need no
    // connection of their own.
    connect(growth_.get(), &AnimatedValue::changed, this, [this] {
        for (Row* r : rows_) r->update();
    });
    setShares(shares);
}

CategoryBarsView::~CategoryBarsView() = default;

void CategoryBarsView::setShares(const std::vector<AppGroupShare>& shares) {
    shares_ = shares;
    rebuild();
}

// Existing row widgets are reused and just the difference in number is created or deleted. It must
// run again whenever the shares or the locale change, because the counts are stored as written
// text.
void CategoryBarsView::rebuild() {
    model_ = CategoryBarsModel::make(shares_, environment_.locale);
    while (rows_.size() > model_.rows.size()) {
        // Rows go from the back, so those that remain keep indices that match the model. Deleting
        // a child also takes it out of its parent.
        delete rows_.back();
        rows_.pop_back();
    }
    while (rows_.size() < model_.rows.size()) {
        auto* row = new Row(this, static_cast<int>(rows_.size()));
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        rows_.push_back(row);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto& share = shares_[i];
        const std::string percent = CategoryBarsModel::percentText(share.share);
        const QString name = QString::fromStdString(std::string(CategoryBarsModel::name(share.group)));
        const QString count = QString::fromStdString(CategoryBarsModel::countPhrase(share.dictationCount, environment_.locale));
        // The label is put together here so that its pattern can be translated; a share without a
        // percentage uses the shorter pattern, which avoids an empty part between two commas.
        rows_[i]->setAccessibleName(percent.empty()
                                        ? localized("CategoryBarsView", "%1, %2", {name, count})
                                        : localized("CategoryBarsView", "%1, %2, %3",
                                                    {name, QString::fromStdString(percent), count}));
        rows_[i]->update();
    }
    updateGeometry();
    // Called directly because a new number of rows need not resize the view, and then no resize
    // event would place them.
    place();
}

// Stacked rows hold two text lines, the bar and the gap on either side of it: with lines of 30
// that is 60 + 8 + 10 = 78. Otherwise the taller of the text line and the bar decides.
double CategoryBarsView::rowHeight() const {
    if (environment_.isAccessibilityTextSize())
        return 2 * lineHeight() + 2 * CategoryBarsModel::stackedSpacing + CategoryBarsModel::barHeight;
    return std::max(lineHeight(), CategoryBarsModel::barHeight);
}

// The width is ignored because no text wraps. Three rows of 18 need 3 * 18 + 2 * 10 = 74; the
// early return for no rows keeps the gap count from becoming -1.
int CategoryBarsView::heightForWidth(int) const {
    const auto n = static_cast<double>(rows_.size());
    if (n == 0) return 0;
    return static_cast<int>(std::ceil(n * rowHeight() + (n - 1) * CategoryBarsModel::rowSpacing));
}

QSize CategoryBarsView::sizeHint() const {
    // The last term is the length left for the bar when the view has this width and the rows are
    // not stacked.
    return {static_cast<int>(nameWidth_ + 2 * CategoryBarsModel::itemSpacing + CategoryBarsModel::countWidth + 160),
            heightForWidth(0)};
}

void CategoryBarsView::place() {
    const double h = rowHeight();
    // Each top is rounded from its exact position, so rounding errors do not add up down the list:
    // with rows of 17.3 the step is 27.3 and the tops are 0, 27 and 55.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setGeometry(0, static_cast<int>(std::lround(static_cast<double>(i) * (h + CategoryBarsModel::rowSpacing))),
                              width(), static_cast<int>(std::ceil(h)));
}

void CategoryBarsView::resizeEvent(QResizeEvent*) { place(); }

void CategoryBarsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding the view and showing it again does not replay the growth.
    if (hasAppeared_) return;
    hasAppeared_ = true;
    if (environment_.reduceMotion) growth_->set(1);
    else growth_->animateTo(1, PillMotion::gentleSpring);
}

void CategoryBarsView::finishAnimations() { growth_->finish(); }

void CategoryBarsView::seekAnimationsForTesting(double seconds) { growth_->seekForTesting(seconds); }

void CategoryBarsView::showAppeared() {
    // Marks the first showing as done, so a later show event does not start the spring.
    hasAppeared_ = true;
    growth_->set(1);
}

// The row must be a valid index; neither this nor the two functions below check it.
double CategoryBarsView::fillWidth(int row) const { return rows_[static_cast<std::size_t>(row)]->fillWidth(); }

QRectF CategoryBarsView::barRegion(int row) const {
    const double top = row * (rowHeight() + CategoryBarsModel::rowSpacing);
    // The row's own coordinates are moved into the view's, with the top rounded the same way as in
    // place so that the result matches where the row really stands.
    return rows_[static_cast<std::size_t>(row)]->barRegion().translated(0, std::round(top));
}

QWidget* CategoryBarsView::rowWidget(int row) const { return rows_[static_cast<std::size_t>(row)]; }

void CategoryBarsView::setEnvironment(const ViewEnvironment& environment) {
    // Compared before environment_ is overwritten, since afterwards the old locale is gone. A
    // change of locale needs new count texts; colours and fonts are looked up at paint time, so
    // for those a repaint will do.
    const bool relocale = !canonicallyEqual(environment.locale, environment_.locale);
    environment_ = environment;
    if (relocale) rebuild();
    updateGeometry();
    // The row height depends on the text size in the environment, so the rows are placed anew even
    // when the view keeps its size.
    place();
    for (Row* r : rows_) r->update();
}

} // namespace quillotte
