/*
 * Makes the sidebar readable to assistive technologies. An accessibility factory, installed with
 * the first sidebar, gives Qt a list interface for the sidebar and an item interface for each of
 * its direct rows. setSelected changes a row first and sends the events afterwards, so a screen
 * reader that asks back finds the new state.
 */
#include "ZudavavozIze/SettingsWindow/SettingsSidebar.h"

#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Shell/SidebarRowLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quillotte {

namespace {

class SidebarAccessible final : public QAccessibleWidget {
public:
    explicit SidebarAccessible(QWidget* sidebar) : QAccessibleWidget(sidebar, QAccessible::List) {}

    // While the sidebar itself holds the keyboard focus, the selected row is reported as the
    // focused child; with no row selected there is none.
    QAccessibleInterface* focusChild() const override {
        if (!widget()->hasFocus()) return QAccessibleWidget::focusChild();
        for (auto* row : widget()->findChildren<SidebarRowLabel*>(Qt::FindDirectChildrenOnly))
            if (row->isSelected()) return QAccessible::queryAccessibleInterface(row);
        return nullptr;
    }
};

// A pane row: an item of the list that is selected when its pane is shown;
// choosing it (a click, or the screen reader's select action) shows its pane.
class SidebarItemAccessible final : public SingleElementAccessible {
public:
    explicit SidebarItemAccessible(SidebarRowLabel* row) : SingleElementAccessible(row, QAccessible::ListItem) {}

    QAccessible::State state() const override {
        QAccessible::State s = SingleElementAccessible::state();
        s.selectable = true;
        s.selected = row()->isSelected();
        return s;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction() && row()->onChoose) row()->onChoose();
    }

private:
    SidebarRowLabel* row() const { return static_cast<SidebarRowLabel*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* sidebar = dynamic_cast<SettingsSidebar*>(object)) return new SidebarAccessible(sidebar);
    // Only a row directly inside a settings sidebar is claimed; for other objects the null result
    // leaves the choice to Qt's other factories.
    if (auto* row = dynamic_cast<SidebarRowLabel*>(object); row && dynamic_cast<SettingsSidebar*>(row->parent()))
        return new SidebarItemAccessible(row);
    return nullptr;
}

} // namespace

SettingsSidebar::SettingsSidebar(QWidget* parent) : QWidget(parent) {
    // The static runs its initializer once, so further sidebars do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

void SettingsSidebar::setSelected(SidebarRowLabel& row, bool selected) {
    // The window calls this for its rows on each pane change; only those that really change may
    // send events.
    if (row.isSelected() == selected) return;
    row.setSelected(selected);
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    // The event's state names what changed, not the new value, so `selected` is set here for a
    // deselection too.
    changed.selected = true;
    QAccessibleStateChangeEvent event(&row, changed);
    QAccessible::updateAccessibility(&event);
    if (!selected) return;
    QAccessibleEvent added(&row, QAccessible::SelectionAdd);
    QAccessible::updateAccessibility(&added);
    // Moving with the arrow keys: the list keeps the focus, its item is read.
    if (row.parentWidget() && row.parentWidget()->hasFocus()) {
        QAccessibleEvent focused(&row, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

} // namespace quillotte
