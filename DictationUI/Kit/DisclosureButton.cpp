/*
 * Shows one expanded flag in two ways: as the arrow's direction and as a state for assistive
 * technologies. The first button built installs a factory that gives these buttons their own
 * accessible interface, which reads text and flag from the button at each query. setExpanded()
 * moves the arrow and announces the change.
 */
#include "DictationUI/Kit/DisclosureButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quillotte {

namespace {

class DisclosureButtonAccessible final : public QAccessibleWidget {
public:
    explicit DisclosureButtonAccessible(DisclosureButton* button)
        : QAccessibleWidget(button, QAccessible::Button), button_(button) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name that was set explicitly wins over the visible title.
        if (kind == QAccessible::Name && button_->accessibleName().isEmpty()) return button_->text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = button_->isExpanded();
        s.collapsed = !button_->isExpanded();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // Goes through click(), so a screen reader's press emits the same signals as a mouse
            // click and does nothing while the button is disabled.
            button_->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    DisclosureButton* button_;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* button = dynamic_cast<DisclosureButton*>(object)) return new DisclosureButtonAccessible(button);
    return nullptr;
}

} // namespace

DisclosureButton::DisclosureButton(const QString& title, QWidget* parent) : QToolButton(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
    setText(title);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setArrowType(Qt::RightArrow);
}

void DisclosureButton::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    // The event marks which states changed, not their new values. Both flip together, and a
    // listener asks state() for the values, so expanded_ must be updated before this is sent.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace quillotte
