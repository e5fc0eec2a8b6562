#pragma once

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace quillotte {

class AnimatedValue;

// A text of the editorial look, always shown verbatim (never markup, never a
// format or a translation key): wraps to its width up to the style's line
// limit and truncates the last line at its end (a one-line text may be cut
// in the middle instead, as its style says); a one-line text first
// shrinks down to the style's minimum scale, and a text of more lines does
// so before its last line is cut. Knows its first baseline, so
// rows can line texts up on it. Main thread.
class TextBlock final : public QWidget, public EnvironmentAware {
public:
    explicit TextBlock(QWidget* parent = nullptr);
    TextBlock(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    ~TextBlock() override;

    // How a new text takes the old one's place: at once; for a one-line
    // number, rolling its changed digits counting up or, for a countdown,
    // counting down (a fade under Reduce Motion); or cross-fading with the
    // old text over 0.2 s (at once under Reduce Motion).
    enum class Change { instant, numericRoll, numericRollDown, crossFade };
    void setText(const QString& text);
    void setText(const QString& text, Change change);
    // The text being rolled away, while a roll runs.
    bool isChanging() const;
    // Whether the running roll counts down.
    bool isCountingDown() const { return isChanging() && rollsDown_; }
    const QString& previousText() const { return previous_; }
    void finishChange();
    void seekChangeForTesting(double seconds);
    const QString& text() const { return text_; }
    void setStyle(const TextStyle& style);
    const TextStyle& style() const { return style_; }
    void setEnvironment(const ViewEnvironment& environment) override;
    const ViewEnvironment& environment() const { return environment_; }
    // Lines aligned to the leading edge (default), the centre or the trailing edge.
    void setAlignment(Qt::Alignment alignment);
    // Draws in this colour instead of the style's ink.
    void setColor(std::optional<QColor> color);
    const std::optional<QColor>& color() const { return color_; }
    // Lets the user select the text with the pointer (a double click takes
    // all of it) and copy the selection (the copy keys or the context
    // menu), like a selectable label.
    void setSelectable(bool selectable);
    bool isSelectable() const { return selectable_; }
    // The selection as offsets into the text; empty when nothing is selected.
    std::pair<int, int> selection() const;
    QString selectedText() const;
    void selectAll();
    // Draws the text moved by this many points, where its layout leaves it
    // (what lies beyond the block is cut off).
    void setDrawingOffset(QPointF offset);

    // The lines the text takes at a width, the scale the font was shrunk to,
    // and whether it was truncated.
    struct Layout {
        std::vector<QString> lines;
        double scale = 1;
        bool truncated = false;
        double lineHeight = 0;
        double height = 0;
        double ascent = 0;
        // Where each line starts in the text.
        std::vector<int> starts;
    };
    Layout layoutFor(double width) const;
    // The distance from the top to the first line's baseline.
    double firstBaseline() const;
    // The width the text takes on one line, unshrunk.
    double idealWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void paintRoll(QPainter& painter, const Layout& layout, double place);
    void paintLines(QPainter& painter, const Layout& layout) const;
    Layout layoutOf(const QString& text, double width) const;
    // The text wrapped at a width in the font shrunk to a scale, cut at the
    // line limit.
    Layout wrappedAt(const QString& text, double width, double scale) const;
    Layout computeLayout(double width) const;
    void forgetLayouts();
    // The leading x of a line as painted.
    double lineX(const QFontMetricsF& metrics, const QString& line) const;
    // The offset into the text nearest a point.
    int offsetAt(QPointF point) const;
    void copySelection() const;

    QString text_;
    QString previous_;
    // Made on the first roll.
    AnimatedValue* roll_ = nullptr;
    bool rollReduced_ = false;
    bool crossFading_ = false;
    bool rollsDown_ = false;
    TextStyle style_;
    ViewEnvironment environment_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QPointF drawingOffset_;
    std::optional<QColor> color_;
    bool selectable_ = false;
    int anchor_ = 0;
    int cursor_ = 0;
    // A layout asks for the same few widths many times over (size hints,
    // heights for widths, baselines, painting); shaping the text each time
    // made every relayout of a page cost as much as its first.
    struct CachedLayout {
        double width = 0;
        Layout layout;
    };
    mutable std::array<std::optional<CachedLayout>, 4> layouts_;
    mutable std::size_t nextLayout_ = 0;
    mutable std::optional<double> idealWidth_;
};

} // namespace quillotte
