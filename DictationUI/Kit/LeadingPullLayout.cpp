/*
 * Lays out a vertical column, then stretches the items recorded with a pull past its left edge.
 * The adding methods store each pull under its layout item, setGeometry looks it up once the base
 * layout has run, and takeAt drops the record with the item.
 */
#include "DictationUI/Kit/LeadingPullLayout.h"

#include <algorithm>

namespace quillotte {

LeadingPullLayout::LeadingPullLayout(QWidget* parent) : QVBoxLayout(parent) {}

void LeadingPullLayout::addPulledWidget(QWidget* widget, int pull, Qt::Alignment alignment) {
    addWidget(widget, 0, alignment);
    // The layout makes its own item for the widget, so the key is read back as the last item in
    // the column.
    pulls_[itemAt(count() - 1)] = pull;
    overhang_ = std::max(overhang_, pull);
}

void LeadingPullLayout::addPulledLayout(QLayout* layout, int pull) {
    addLayout(layout);
    pulls_[itemAt(count() - 1)] = pull;
    overhang_ = std::max(overhang_, pull);
}

QLayoutItem* LeadingPullLayout::takeAt(int index) {
    QLayoutItem* item = QVBoxLayout::takeAt(index);
    // The item may be deleted once it has left the layout, so its address must not stay behind as
    // a key.
    pulls_.erase(item);
    return item;
}

void LeadingPullLayout::setGeometry(const QRect& rect) {
    QVBoxLayout::setGeometry(rect);
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        const auto found = pulls_.find(item);
        if (found == pulls_.end()) continue;
        // A pull of 6 turns a place at x 20, 80 wide, into one at x 14, 86 wide.
        const QRect placed = item->geometry();
        // The item keeps its trailing edge and gains the pull at its leading one.
        item->setGeometry(placed.adjusted(-found->second, 0, 0, 0));
    }
}

} // namespace quillotte
