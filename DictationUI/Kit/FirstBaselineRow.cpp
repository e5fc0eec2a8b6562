/*
 * Computes a row's geometry in one function, place(), which shares out the width, measures each
 * child at its share and aligns the baselines. The size hints, the height for a width, the first
 * baseline and the actual placing of children all go through it or add up the same widths and
 * spacing, so they must change together. Nothing is cached: each query measures the children
 * again, and nested rows are measured recursively.
 */
#include "DictationUI/Kit/FirstBaselineRow.h"

#include "DictationUI/Kit/TextBlock.h"

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <set>

namespace quillotte {

namespace {
int heightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}
} // namespace

FirstBaselineRow::FirstBaselineRow(double spacing, QWidget* parent) : QWidget(parent), spacing_(spacing) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FirstBaselineRow::addItem(Item item) {
    if (item.widget) item.widget->setParent(this);
    items_.push_back(std::move(item));
    updateGeometry();
}

void FirstBaselineRow::addSpacer(double minimumLength, int priority) {
    Item spacer;
    spacer.minimumLength = minimumLength;
    spacer.priority = priority;
    addItem(std::move(spacer));
}

// Reads the widget as it stands at its current size, whereas place() works out baselines for a
// width the child may not have yet.
double FirstBaselineRow::baselineOf(const QWidget* widget) {
    if (const auto* text = dynamic_cast<const TextBlock*>(widget)) return text->firstBaseline();
    if (const auto* row = dynamic_cast<const FirstBaselineRow*>(widget)) return row->firstBaseline();
    return widget->height();
}

// Example with spacing 10 and width 200: A (minimum 20, ideal 80, priority 1), a spacer of 8, B
// (minimum 30, ideal 60, priority 0). Spacing takes 20 and the minimums 58, leaving 122. A takes
// 60 more, B 30 more, and the spacer the last 32, so the widths are 80, 40 and 60 at x 0, 90 and
// 140.
FirstBaselineRow::Placed FirstBaselineRow::place(int width) const {
    const std::size_t n = items_.size();
    std::vector<double> minimum(n), ideal(n), given(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Item& item = items_[i];
        if (!item.widget) {
            minimum[i] = item.minimumLength;
            ideal[i] = item.minimumLength;
            continue;
        }
        ideal[i] = item.widget->sizeHint().width();
        // Capped at the ideal width, so that the growth computed below, ideal minus given, is
        // never negative.
        minimum[i] = item.fixedWidth ? ideal[i] : std::min<double>(item.widget->minimumSizeHint().width(), ideal[i]);
    }
    const double spacing = n > 1 ? spacing_ * static_cast<double>(n - 1) : 0;
    // May go negative once the minimums are taken; then nobody grows, and the row runs past its
    // width rather than squeezing a child below its minimum.
    double left = width - spacing;
    for (std::size_t i = 0; i < n; ++i) {
        given[i] = minimum[i];
        left -= minimum[i];
    }
    // Distinct priorities, highest first. Within one priority the children are served in item
    // order, so an earlier one can use up the width before a later one.
    std::set<int, std::greater<>> priorities;
    for (const Item& item : items_) priorities.insert(item.priority);
    for (const int priority : priorities) {
        for (std::size_t i = 0; i < n && left > 0; ++i) {
            if (items_[i].priority != priority || !items_[i].widget) continue;
            const double more = std::min(left, ideal[i] - given[i]);
            given[i] += more;
            left -= more;
        }
    }
    // What no child wants goes to the spacers.
    std::size_t spacers = 0;
    for (const Item& item : items_) spacers += item.widget ? 0 : 1;
    // `left` is deliberately not reduced here: each spacer gets an equal share of the same
    // remainder.
    for (std::size_t i = 0; i < n && left > 0 && spacers > 0; ++i)
        if (!items_[i].widget) given[i] += left / static_cast<double>(spacers);

    Placed placed;
    std::vector<int> heights(n, 0);
    std::vector<double> baselines(n, 0);
    double above = 0, below = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Item& item = items_[i];
        if (!item.widget) continue;
        // Measured at the floored width, the same one the rectangle gets below, so that wrapped
        // text has the height it will really need.
        heights[i] = heightAt(item.widget, static_cast<int>(std::floor(given[i])));
        if (item.baseline) {
            baselines[i] = item.baseline(static_cast<int>(std::floor(given[i])), heights[i]);
        } else if (const auto* text = dynamic_cast<const TextBlock*>(item.widget)) {
            baselines[i] = text->layoutFor(std::floor(given[i])).ascent;
        } else if (const auto* row = dynamic_cast<const FirstBaselineRow*>(item.widget)) {
            baselines[i] = row->place(static_cast<int>(std::floor(given[i]))).baseline;
        } else {
            baselines[i] = heights[i];
        }
        // The tallest part above a baseline and the tallest part below one may come from different
        // children. Heights 20 and 30 with baselines 15 and 22 give 22 above and 8 below: the row
        // is 30 high and the first child starts at y 7.
        above = std::max(above, baselines[i]);
        below = std::max(below, heights[i] - baselines[i]);
    }
    double x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int w = static_cast<int>(std::floor(given[i]));
        const int y = static_cast<int>(std::lround(above - baselines[i]));
        // Spacers get a rectangle too, of height 0, because placeChildren() matches rectangles to
        // items by index.
        placed.rects.emplace_back(static_cast<int>(std::lround(x)), y, w, heights[i]);
        // Advances by the unrounded width, so that rounding errors do not add up along the row.
        x += given[i] + spacing_;
    }
    placed.baseline = above;
    placed.height = static_cast<int>(std::ceil(above + below));
    return placed;
}

std::vector<QRect> FirstBaselineRow::layoutFor(int width) const { return place(width).rects; }

double FirstBaselineRow::firstBaseline() const { return place(width()).baseline; }

QSize FirstBaselineRow::sizeHint() const {
    double w = 0;
    for (const Item& item : items_) w += item.widget ? item.widget->sizeHint().width() : item.minimumLength;
    if (items_.size() > 1) w += spacing_ * static_cast<double>(items_.size() - 1);
    const int width = static_cast<int>(std::ceil(w));
    return {width, place(width).height};
}

QSize FirstBaselineRow::minimumSizeHint() const {
    double w = 0;
    for (const Item& item : items_) {
        if (!item.widget)
            w += item.minimumLength;
        else if (item.fixedWidth)
            w += item.widget->sizeHint().width();
        else
            w += item.widget->minimumSizeHint().width();
    }
    if (items_.size() > 1) w += spacing_ * static_cast<double>(items_.size() - 1);
    // The height depends on the width and is answered by heightForWidth(), so no minimum is
    // claimed here.
    return {static_cast<int>(std::ceil(w)), 0};
}

int FirstBaselineRow::heightForWidth(int width) const { return place(width).height; }

bool FirstBaselineRow::event(QEvent* event) {
    // A child whose size changed (a new text or text size) asks its parent
    // to lay out again; with no layout of its own, the row does it, and
    // tells its own parent that its height may have changed too.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeChildren();
        return true;
    }
    return QWidget::event(event);
}

void FirstBaselineRow::resizeEvent(QResizeEvent*) { placeChildren(); }

void FirstBaselineRow::placeChildren() {
    const Placed placed = place(width());
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].widget) items_[i].widget->setGeometry(placed.rects[i]);
}

} // namespace quillotte
