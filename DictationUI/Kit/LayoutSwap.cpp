/*
 * Replaces, inserts or removes a widget depending on which pointers are given; `index` counts only
 * for an insertion, as a replacement keeps the old place.
 */
#include "DictationUI/Kit/LayoutSwap.h"

#include <QBoxLayout>
#include <QWidget>

namespace quillotte {

void swapInLayout(QBoxLayout& layout, QWidget* old, QWidget* replacement, int index) {
    if (old && replacement)
        delete layout.replaceWidget(old, replacement);
    else if (replacement)
        layout.insertWidget(index, replacement);
    else if (old)
        layout.removeWidget(old);
    if (!old) return;
    // Hidden at once but deleted from the event loop, so a handler of the old widget can still be
    // running during the swap.
    old->hide();
    old->deleteLater();
}

} // namespace quillotte
