#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kinds/KindMarkKind.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QPainterPath>
#include <QRectF>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AnimatedValue;
class KindMarkView;

// One row of the next-dictation kind menu: a title and the kind's mark as
// its icon (an image from KindMarkImage) drawn in the row's tint, or a
// divider. The colour scheme is the label's environment.
struct KindMarkMenuRow {
    std::optional<KindMarkKind> kind;
    std::string name;
    DynamicColor tint;
    bool isDivider = false;
    bool isSelected = false;
    friend bool operator==(const KindMarkMenuRow&, const KindMarkMenuRow&) = default;
};

// The compact face of the next-dictation kind menu: a capsule with the
// chosen kind's mark and a chevron, no text; the kind's name is its
// accessible value. Clicking opens the menu of rows; choosing one calls
// `choose` with its index. Main thread.
class KindMarkMenuLabel final : public QToolButton, public EnvironmentAware {
    Q_OBJECT

public:
    struct Metrics {
        double height = 44;
        double markSize = 24;
        double gap = 9;
        double leadingPadding = 12;
        double trailingPadding = 15;
        double chevronWidth = 7;
        double chevronHeight = 3.5;

        static Metrics standard() { return {}; }
        static Metrics compact() { return {34, 24, 7, 10, 12, 7, 3.5}; }
        double width() const { return leadingPadding + markSize + gap + chevronWidth + trailingPadding; }
        Metrics scaled(double factor) const {
            return {height * factor,          markSize * factor,     gap * factor,          leadingPadding * factor,
                    trailingPadding * factor, chevronWidth * factor, chevronHeight * factor};
        }
        friend bool operator==(const Metrics&, const Metrics&) = default;
    };

    struct Source {
        std::function<KindMarkKind()> kind;
        std::function<std::string()> name;
        std::function<std::vector<KindMarkMenuRow>()> rows;
        std::function<void(std::size_t)> choose;
    };

    KindMarkMenuLabel(Source source, QString accessibilityLabel, std::optional<QString> accessibilityHint,
                      Metrics metrics = Metrics::standard(), QWidget* parent = nullptr);

    // Reads the chosen kind and name again; a new kind's mark cross-fades in
    // over 0.2 seconds, or shows at once under reduced motion.
    void refresh();
    const KindMarkKind& kind() const { return kind_; }
    // The share of the new kind's mark on screen, 0 to 1.
    double fadeProgress() const;
    // The chosen kind's name: the accessible value, never drawn.
    const QString& kindName() const { return name_; }
    // Shown when the pointer rests on the label.
    void setHelpText(QString helpText);
    const Metrics& metrics() const { return metrics_; }
    // Resizes the label to the new metrics.
    void setMetrics(const Metrics& metrics);
    // The capsule's fill opacity for the appearance and the pointer.
    static double fillOpacity(ColorScheme scheme, bool isHovering);
    // Top-left corner, bottom middle, top-right corner; open.
    static QPainterPath chevron(const QRectF& rect);
    // The capsule that fills and bounds a label `width` wide: its ends are continuous curves, not half circles.
    static QPainterPath capsule(double width, double height);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    // Only the capsule takes the pointer, not the corners outside it.
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void openMenu();

    Source source_;
    Metrics metrics_;
    KindMarkKind kind_;
    std::optional<KindMarkKind> previous_;
    AnimatedValue* fade_;
    QString name_;
    bool hovering_ = false;
    QString helpText_;
    ViewEnvironment environment_;
};

} // namespace quillotte
