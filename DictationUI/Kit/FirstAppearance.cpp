/*
 * Tells a widget and its descendants to skip their entrances; findChildren already searches the
 * whole tree, so no recursion is needed.
 */
#include "DictationUI/Kit/FirstAppearance.h"

#include <QWidget>

namespace quillotte {

void showAppeared(QWidget* root) {
    if (!root) return;
    if (auto* view = dynamic_cast<FirstAppearance*>(root)) view->showAppeared();
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<FirstAppearance*>(child)) view->showAppeared();
}

} // namespace quillotte
