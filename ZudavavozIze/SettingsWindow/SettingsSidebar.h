#pragma once

#include <QWidget>

namespace quillotte {

class SidebarRowLabel;

// The settings window's sidebar: the group labels and the pane rows, read
// by a screen reader as one list whose items are the rows, the chosen one
// selected. The window lays the rows out and moves the selection; the
// sidebar only tells assistive technologies when a row's selection changes.
// Main thread.
class SettingsSidebar final : public QWidget {
public:
    explicit SettingsSidebar(QWidget* parent = nullptr);

    // Marks `row` (one of the sidebar's own rows) selected or not, and says
    // so to assistive technologies when that changes.
    static void setSelected(SidebarRowLabel& row, bool selected);
};

} // namespace quillotte
