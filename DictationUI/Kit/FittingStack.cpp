/*
 * Picks one alternative by width and keeps the rest hidden. chosenFor() makes the choice both for
 * heightForWidth() and for place(), so the height promised to a parent layout belongs to the
 * alternative that will be shown at that width.
 */
#include "DictationUI/Kit/FittingStack.h"

#include <algorithm>

namespace quillotte {

namespace {
int heightAt(const QWidget* w, int width) {
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}
} // namespace

FittingStack::FittingStack(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FittingStack::addAlternative(QWidget* alternative) {
    alternative->setParent(this);
    alternatives_.push_back(alternative);
    place();
    updateGeometry();
}

// With ideal widths of 300, 200 and 100, a width of 220 gives index 1 and a width of 80 gives 2,
// the last. The half point of tolerance absorbs fractional widths: 199.5 still fits 200. An empty
// stack gives -1, which callers must check before indexing.
int FittingStack::chosenFor(double width) const {
    if (alternatives_.empty()) return -1;
    for (std::size_t i = 0; i < alternatives_.size(); ++i)
        if (alternatives_[i]->sizeHint().width() <= width + 0.5) return static_cast<int>(i);
    return static_cast<int>(alternatives_.size()) - 1;
}

// Asks for the room of the first alternative, while the minimum comes from the last, so a layout
// can shrink the stack through all its choices.
QSize FittingStack::sizeHint() const {
    if (alternatives_.empty()) return {0, 0};
    return alternatives_.front()->sizeHint();
}

QSize FittingStack::minimumSizeHint() const {
    if (alternatives_.empty()) return {0, 0};
    return alternatives_.back()->minimumSizeHint();
}

int FittingStack::heightForWidth(int width) const {
    const int i = chosenFor(width);
    return i < 0 ? 0 : heightAt(alternatives_[static_cast<std::size_t>(i)], width);
}

void FittingStack::resizeEvent(QResizeEvent*) { place(); }

void FittingStack::place() {
    const int shown = chosen();
    for (std::size_t i = 0; i < alternatives_.size(); ++i) {
        QWidget* w = alternatives_[i];
        const bool isShown = static_cast<int>(i) == shown;
        w->setVisible(isShown);
        // Never taller than the stack itself, and a negative height hint counts as 0.
        if (isShown) w->setGeometry(0, 0, width(), std::min(height(), std::max(heightAt(w, width()), 0)));
    }
}

} // namespace quillotte
