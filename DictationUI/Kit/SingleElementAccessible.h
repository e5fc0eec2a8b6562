#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <functional>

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

// Makes a widget of no class of its own (a row assembled from parts) read as
// one element of `role`, labelled with its accessible name. With an action
// name, the element also offers that action, which runs `action` (a button
// inside the row that is no longer read on its own). Call right after the
// widget is made, before its accessible name is set: Qt makes a widget's
// interface once, and a name change may already make it. Main thread.
void markSingleElement(QWidget& widget, QAccessible::Role role, QString actionName = {},
                       std::function<void()> action = {});
// What a marked element says beside its name, such as a ring's value; set
// and changed at any time.
void setSingleElementValue(QWidget& widget, const QString& value);

} // namespace quillotte
