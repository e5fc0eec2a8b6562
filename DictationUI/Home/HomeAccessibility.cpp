/*
 * Marks a widget with dynamic properties and registers one accessibility factory that reads them,
 * so that marked widgets are read as a single text element with a value.
 */
#include "DictationUI/Home/HomeAccessibility.h"

#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/SingleElementAccessible.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace quillotte::HomeAccessibility {

namespace {

constexpr const char* kindProperty = "homeAccessibility";
constexpr const char* valueProperty = "homeAccessibilityValue";
constexpr int single = 1;

class BlockAccessible final : public SingleElementAccessible {
public:
    explicit BlockAccessible(QWidget* widget) : SingleElementAccessible(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(valueProperty).toString();
        return SingleElementAccessible::text(t);
    }
};

// An unmarked widget's property converts to 0, which falls to the default; the null answer leaves
// the object to Qt's other factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    switch (widget->property(kindProperty).toInt()) {
    case single:
        return new BlockAccessible(widget);
    default:
        return nullptr;
    }
}

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace

void makeSingleElement(QWidget* widget, const QString& name, const QString& value) {
    install();
    // The mark goes on before the name, since naming can make Qt ask the factory for the widget's
    // interface.
    widget->setProperty(kindProperty, single);
    widget->setProperty(valueProperty, value);
    widget->setAccessibleName(name);
}

// BlockAccessible reads the property at each request, so the interface need not be remade.
void setValue(QWidget* widget, const QString& value) { widget->setProperty(valueProperty, value); }

void hide(QWidget* widget) { hideFromAccessibility(*widget); }

} // namespace quillotte::HomeAccessibility
