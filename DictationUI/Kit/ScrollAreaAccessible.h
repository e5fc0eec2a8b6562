#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace quillotte {

// How assistive technologies read a scroll area: its viewport, then the
// scroll bars that show and the corner widget. A child is asked for by its
// index over the accessibility bus, and a scroll bar can hide between a
// reader's count of the children and its request for the last one; an index
// past the children is answered with no child (the toolkit's own reading
// took the pointer past its list and crashed the program).
class ScrollAreaAccessible final : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area);

    // Reads every plain scroll area, and those of the program's own kinds
    // the toolkit has no reading of its own for, this way. Call once the
    // application exists (its own readings are installed with it, and the
    // last installed is asked first); calling again does nothing.
    static void install();

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QWidgetList children() const;
};

} // namespace quillotte
