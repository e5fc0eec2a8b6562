#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quillotte {

// Children side by side, lined up on their first text baselines, with the
// width shared out by layout priority: every child first gets its minimum,
// then the children of the highest priority get what they ideally want,
// then the next, and a flexible child (a spacer) takes what is left. A
// child's baseline is its first text baseline (TextBlock, a nested row), or
// whatever its item says; otherwise its bottom edge. Main thread.
class FirstBaselineRow final : public QWidget {
public:
    struct Item {
        QWidget* widget = nullptr; // none: a spacer
        int priority = 0;
        // A spacer's minimum length; ignored for widgets.
        double minimumLength = 0;
        // Never narrower than its ideal width.
        bool fixedWidth = false;
        // The baseline of the child at a width and height; none: the default rule.
        std::function<double(int width, int height)> baseline;
    };

    explicit FirstBaselineRow(double spacing, QWidget* parent = nullptr);

    // Takes the widget as a child.
    void addItem(Item item);
    void addSpacer(double minimumLength, int priority);

    // The rectangles of the items (spacers included) at a width.
    std::vector<QRect> layoutFor(int width) const;
    // The first baseline of the row from its top.
    double firstBaseline() const;
    // A widget's first baseline by the default rule.
    static double baselineOf(const QWidget* widget);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        std::vector<QRect> rects;
        double baseline = 0;
        int height = 0;
    };
    Placed place(int width) const;
    void placeChildren();
    std::vector<Item> items_;
    double spacing_;
};

} // namespace quillotte
