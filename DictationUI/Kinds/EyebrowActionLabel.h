#pragma once

#include "DictationUI/Kinds/KindMarkMenuLabel.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QToolButton>

#include <string>

namespace quillotte {

// The face of a small icon-only action: one symbol in a capsule that reacts
// to the pointer as the kind picker label does, sized by the same metrics
// (only the height, the mark size and the leading padding count). Announced
// as a button with the caller's label. Main thread.
class EyebrowActionLabel final : public QToolButton, public EnvironmentAware {
public:
    EyebrowActionLabel(std::string systemImage, const QString& accessibilityLabel, KindMarkMenuLabel::Metrics metrics,
                       QWidget* parent = nullptr);

    // markSize + 2 × leadingPadding.
    static double width(const KindMarkMenuLabel::Metrics& metrics);
    // The symbol's point size: 0.8 of the mark size.
    static double symbolSize(const KindMarkMenuLabel::Metrics& metrics) { return metrics.markSize * 0.8; }
    bool isHovering() const { return hovering_; }
    const KindMarkMenuLabel::Metrics& metrics() const { return metrics_; }
    // Resizes the label to the new metrics.
    void setMetrics(const KindMarkMenuLabel::Metrics& metrics);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    // Only the capsule takes the pointer, not the corners outside it.
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string systemImage_;
    KindMarkMenuLabel::Metrics metrics_;
    bool hovering_ = false;
    ViewEnvironment environment_;
};

} // namespace quillotte
