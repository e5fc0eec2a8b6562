#pragma once

#include <QVBoxLayout>

#include <unordered_map>

namespace quillotte {

// A column whose chosen items stand further towards the leading edge than
// the others, so a button's own inner padding can line up with the text
// above it. Qt clips a child to its parent, so the parent must reach that
// far: `overhang()` is how far the furthest pulled item sticks out past the
// column, and the column's owner gives the layout that much leading room
// (its left margin) and widens the widget it lays out by as much. Main thread.
class LeadingPullLayout final : public QVBoxLayout {
public:
    explicit LeadingPullLayout(QWidget* parent = nullptr);

    // Adds a widget or a layout standing `pull` points past the column's leading edge.
    void addPulledWidget(QWidget* widget, int pull, Qt::Alignment alignment = Qt::Alignment());
    void addPulledLayout(QLayout* layout, int pull);
    int overhang() const { return overhang_; }

    void setGeometry(const QRect& rect) override;
    QLayoutItem* takeAt(int index) override;

private:
    std::unordered_map<const QLayoutItem*, int> pulls_;
    int overhang_ = 0;
};

} // namespace quillotte
