/*
 * Marks widgets with a dynamic property and answers for them through an accessibility factory
 * installed on first use. The factory reads the mark only when Qt asks it for an interface, so the
 * mark has to be set before that.
 */
#include "DictationUI/Kit/HiddenAccessible.h"

#include "DictationUI/Kit/SingleElementAccessible.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace quillotte {

namespace {

constexpr const char* hiddenProperty = "quillotteHiddenFromAccessibility";

class HiddenAccessible final : public SingleElementAccessible {
public:
    explicit HiddenAccessible(QWidget* widget) : SingleElementAccessible(widget, QAccessible::NoRole) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = SingleElementAccessible::state();
        // Set on top of the base state, whatever the widget's real visibility, and a widget that
        // can take focus is not reported as focusable.
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* hiddenFor(const QString&, QObject* object) {
    // A null answer lets Qt go on to its other factories, so unmarked widgets keep their usual
    // interfaces.
    if (!object || !object->isWidgetType() || !object->property(hiddenProperty).toBool()) return nullptr;
    return new HiddenAccessible(static_cast<QWidget*>(object));
}

} // namespace

void hideFromAccessibility(QWidget& widget) {
    static const bool installed = [] {
        QAccessible::installFactory(hiddenFor);
        return true;
    }();
    (void)installed;
    widget.setProperty(hiddenProperty, true);
}

bool isHiddenFromAccessibility(const QWidget& widget) { return widget.property(hiddenProperty).toBool(); }

} // namespace quillotte
