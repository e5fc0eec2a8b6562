#include "DictationUI/Kit/SingleElementAccessible.h"

#include <QVariant>
#include <QWidget>

namespace quillotte {

namespace {
constexpr const char* oneElementRole = "quillotte.accessibleOneElementRole";

QAccessibleInterface* accessibleOneElement(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(oneElementRole);
    if (!role.isValid()) return nullptr;
    return new SingleElementAccessible(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}
} // namespace

void readAsOneElement(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleOneElement);
        return true;
    }();
    (void)installed;
    widget->setProperty(oneElementRole, static_cast<int>(role));
}

} // namespace quillotte
