#include "DictationUI/Kit/HeadingAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace quillotte {

namespace {

constexpr const char* headingProperty = "quillotteHeading";

QAccessibleInterface* headingFor(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(headingProperty).toBool()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Heading);
}

} // namespace

void markHeading(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(headingFor);
        return true;
    }();
    (void)installed;
    widget.setProperty(headingProperty, true);
    // A text names itself when made, and with a screen reader listening that
    // already makes (and keeps) the widget's interface in its old role.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made && made->role() != QAccessible::Heading)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace quillotte
