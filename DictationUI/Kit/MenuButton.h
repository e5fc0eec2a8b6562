#pragma once

#include <QToolButton>

namespace quillotte {

// A button that opens its menu at once ("Change", "Re-clean with"), framed
// and padded as a bordered button is, its label followed by the menu's
// arrow: the style's own arrow stands in the button's bottom corner, far
// from a short label on a wide button and on the last letters of a narrow
// one. Without a frame (auto-raise) the frame shows only under the pointer.
// Main thread.
class MenuButton final : public QToolButton {
public:
    // Between the label's end and the arrow.
    static constexpr int arrowGap = 4;
    // The arrow's side.
    static constexpr int arrowSize = 8;

    explicit MenuButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The label and the arrow together.
    QSize contentSize() const;
};

} // namespace quillotte
