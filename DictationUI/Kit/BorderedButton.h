#pragma once

#include <QPushButton>

namespace quillotte {

// How far a button's label stands in from its edges: the editorial buttons
// and the bordered ones alike.
namespace ButtonMetrics {
inline constexpr int labelPadding = 14;
} // namespace ButtonMetrics

// The platform's bordered push button with its label padded as the
// editorial buttons pad theirs: the style's own margins leave a long label
// touching the frame. Main thread.
class BorderedButton final : public QPushButton {
public:
    explicit BorderedButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The label's baseline from the top at a height: the label stands in
    // the middle.
    double baselineAt(int height) const;
};

} // namespace quillotte
