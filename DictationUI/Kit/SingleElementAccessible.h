#pragma once

#include <QAccessibleWidget>

class QWidget;

namespace quillotte {

// A widget that assistive technologies read as one element: the symbols
// and texts it is drawn from are not read on their own.
class SingleElementAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// Has `widget` read as one element with `role`, by its accessible name: the
// texts inside it are not read on their own. Call it as the widget is made,
// before anything asks for its accessible interface. Main thread.
void readAsOneElement(QWidget* widget, QAccessible::Role role = QAccessible::StaticText);

} // namespace quillotte
