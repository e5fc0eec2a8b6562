/*
 * Walks the accessibility interfaces under a widget by recursion and lists the object of each
 * visible one, a parent ahead of its children.
 */
#include "DictationUI/tests/support/AccessibleTree.h"

#include <QAccessible>
#include <QWidget>

namespace quillotte::testing {

namespace {

void collect(QAccessibleInterface* node, std::vector<QObject*>& objects) {
    if (!node || node->state().invisible) return;
    // An interface may have no QObject, so the list can hold null; dynamic_cast in firstElementOf
    // passes over it.
    objects.push_back(node->object());
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), objects);
}

} // namespace

std::vector<QObject*> accessibleElements(QWidget* root) {
    std::vector<QObject*> objects;
    collect(QAccessible::queryAccessibleInterface(root), objects);
    return objects;
}

} // namespace quillotte::testing
