/*
 * Gives an ordinary widget an accessible interface that reads as one element. The role and value
 * are kept as dynamic properties and the optional action as a child object, so the widget itself
 * carries what MarkedElementAccessible reads on request. A factory registered on the first mark
 * recognises such widgets by their role property.
 */
#include "DictationUI/Kit/SingleElementAccessible.h"

#include <QWidget>

namespace quillotte {

namespace {

constexpr const char* roleProperty = "quillotteSingleElementRole";
constexpr const char* valueProperty = "quillotteSingleElementValue";

// What a marked widget offers besides its label; a child of the widget, so
// it lives as long as the widget does.
class ElementAction final : public QObject {
public:
    ElementAction(QString name, std::function<void()> run, QObject* parent)
        : QObject(parent), name(std::move(name)), run(std::move(run)) {}
    const QString name;
    const std::function<void()> run;
};

class MarkedElementAccessible final : public SingleElementAccessible {
public:
    MarkedElementAccessible(QWidget* widget, QAccessible::Role role) : SingleElementAccessible(widget, role) {}

    // The value is looked up at the time of asking, so a later setSingleElementValue needs no new
    // interface. A widget without one answers an empty string.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return widget()->property(valueProperty).toString();
        return SingleElementAccessible::text(t);
    }
    QStringList actionNames() const override {
        QStringList names = SingleElementAccessible::actionNames();
        if (const ElementAction* action = elementAction()) names.append(action->name);
        return names;
    }
    // The element's own action is matched before the inherited ones, and a matching name ends here
    // even when its function is empty.
    void doAction(const QString& name) override {
        if (const ElementAction* action = elementAction(); action && name == action->name) {
            if (action->run) action->run();
            return;
        }
        SingleElementAccessible::doAction(name);
    }

private:
    const ElementAction* elementAction() const {
        // No meta-object of its own, so found by its C++ type.
        for (QObject* child : widget()->children())
            if (auto* action = dynamic_cast<const ElementAction*>(child)) return action;
        return nullptr;
    }
};

// Returning null for an object without the role property lets Qt go on to its other factories.
QAccessibleInterface* markedElementFor(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(roleProperty);
    if (!role.isValid()) return nullptr;
    return new MarkedElementAccessible(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void markSingleElement(QWidget& widget, QAccessible::Role role, QString actionName, std::function<void()> action) {
    // The static initialiser runs once per process, so marking many widgets installs a single
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(markedElementFor);
        return true;
    }();
    (void)installed;
    widget.setProperty(roleProperty, int(role));
    // The widget owns this object as its parent. With an empty name the given function is dropped.
    if (!actionName.isEmpty()) new ElementAction(std::move(actionName), std::move(action), &widget);
}

void setSingleElementValue(QWidget& widget, const QString& value) { widget.setProperty(valueProperty, value); }

} // namespace quillotte
