#pragma once

#include <QAccessibleWidget>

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

} // namespace quillotte
