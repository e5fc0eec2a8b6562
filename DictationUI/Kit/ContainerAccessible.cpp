/*
 * Marks widgets with a dynamic property that an accessibility factory, installed at the first
 * mark, looks for.
 */
#include "DictationUI/Kit/ContainerAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace quillotte {

namespace {

constexpr const char* containerProperty = "quillotteAccessibleContainer";

QAccessibleInterface* containerFor(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(containerProperty).toBool()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

} // namespace

void markContainer(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(containerFor);
        return true;
    }();
    (void)installed;
    // Qt keeps the interface it has made for an object, so a mark set after the first query would
    // come too late.
    widget.setProperty(containerProperty, true);
}

} // namespace quillotte
