/*
 * Installs one accessibility factory for the process when the first group is built; it answers for
 * groups with a single element in the group's role and returns null for any other object.
 */
#include "DictationUI/Kit/AccessibleGroup.h"

#include "DictationUI/Kit/SingleElementAccessible.h"

namespace quillotte {

namespace {

QAccessibleInterface* accessibleGroup(const QString&, QObject* object) {
    if (auto* group = dynamic_cast<AccessibleGroup*>(object)) return new SingleElementAccessible(group, group->role());
    return nullptr;
}

} // namespace

AccessibleGroup::AccessibleGroup(QAccessible::Role role, QWidget* parent) : QWidget(parent), role_(role) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleGroup);
        return true;
    }();
    (void)installed;
}

} // namespace quillotte
