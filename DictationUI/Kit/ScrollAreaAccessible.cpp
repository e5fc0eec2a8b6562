#include "DictationUI/Kit/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace quillotte {

namespace {

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    // Only where the object's nearest toolkit class is a plain scroll area:
    // a text edit or a list, met first on the way up, keeps its own reading.
    if (className != QLatin1String("QScrollArea") && className != QLatin1String("QAbstractScrollArea")) return nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(object)) return new ScrollAreaAccessible(area);
    return nullptr;
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

// The toolkit keeps one of each factory however often it is installed.
void ScrollAreaAccessible::install() { QAccessible::installFactory(accessibleFor); }

QWidgetList ScrollAreaAccessible::children() const {
    QWidgetList children;
    auto* area = qobject_cast<QAbstractScrollArea*>(object());
    if (!area) return children;
    if (QWidget* viewport = area->viewport()) children.append(viewport);
    // A bar is read through the container it stands in.
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        if (bar && bar->isVisible() && bar->parentWidget()) children.append(bar->parentWidget());
    if (QWidget* corner = area->cornerWidget(); corner && corner->isVisible()) children.append(corner);
    return children;
}

bool ScrollAreaAccessible::isValid() const {
    auto* area = qobject_cast<QAbstractScrollArea*>(object());
    return QAccessibleWidget::isValid() && area && area->viewport();
}

int ScrollAreaAccessible::childCount() const { return static_cast<int>(children().size()); }

QAccessibleInterface* ScrollAreaAccessible::child(int index) const {
    const QWidgetList list = children();
    if (index < 0 || index >= list.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(list.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || !child->object()) return -1;
    return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* ScrollAreaAccessible::childAt(int x, int y) const {
    if (!widget()->isVisible()) return nullptr;
    for (QWidget* child : children())
        if (QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(child);
    return nullptr;
}

} // namespace quillotte
