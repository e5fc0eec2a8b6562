#pragma once

#include <QToolButton>

namespace quillotte {

// A button that opens its menu at once ("Change", "Re-clean with"). The
// style draws the menu's arrow in the button's corner without making room
// for it, so on a button as wide as its label the arrow lands on the last
// letters; this one is wider by the arrow and keeps the label clear of it.
// Main thread.
class MenuButton final : public QToolButton {
public:
    // Between the label's end and the arrow.
    static constexpr int arrowGap = 4;

    explicit MenuButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowRoom() const;
};

} // namespace quillotte
