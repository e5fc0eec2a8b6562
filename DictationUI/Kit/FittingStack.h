#pragma once

#include <QWidget>

#include <vector>

namespace quillotte {

// Shows the first of its alternatives whose ideal width fits the width it
// is given, along the horizontal axis only; the last one when none fits.
// The alternatives are children of the stack; the others are hidden. Main
// thread.
class FittingStack final : public QWidget {
public:
    explicit FittingStack(QWidget* parent = nullptr);

    // Takes the widget as a child; alternatives are tried in the order added.
    void addAlternative(QWidget* alternative);
    // The alternative shown at a width.
    int chosenFor(double width) const;
    int chosen() const { return chosenFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    std::vector<QWidget*> alternatives_;
};

} // namespace quillotte
