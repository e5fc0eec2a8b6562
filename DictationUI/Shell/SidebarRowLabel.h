#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Shell/SidebarEntry.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace quillotte {

class AnimatedValue;

// One row of the sidebar: the icon in a 24 x 17 frame, 8 points of space,
// then the title in the sidebar serif (wrapping onto a second line at most).
// A selected row draws its highlight (continuous corners of radius 8) reaching 8 points beyond
// the label on the sides and 4 above and below; the label itself keeps its
// place. Clicking it runs `onChoose`. Main thread.
class SidebarRowLabel final : public QWidget, public EnvironmentAware {
public:
    static constexpr double iconFrameWidth = 24;
    static constexpr double iconFrameHeight = 17;
    static constexpr double iconSpacing = 8;
    static constexpr double symbolPointSize = 15;
    static constexpr double highlightInsetX = 8;
    static constexpr double highlightInsetY = 4;
    static constexpr double highlightRadius = 8;
    static constexpr int maximumTitleLines = 2;

    SidebarRowLabel(std::string title, SidebarEntry::Icon icon, double rowHeight, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setHovered(bool hovered);
    // The settings row fills its background while the pointer is over it.
    void setHoverHighlights(bool on) { hoverHighlights_ = on; }
    // How far the background reaches beyond the label: 8 and 4 points for a
    // page's row, the settings row's own padding for it.
    void setPadding(double horizontal, double vertical);
    void setEnvironment(const ViewEnvironment& environment) override;
    std::function<void()> onChoose;

    // The highlight's rectangle and the label's, in the row's coordinates.
    QRectF highlightRect() const;
    QRectF labelRect() const;
    int titleLineCount() const { return lines_; }
    double hoverFill() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title as drawn at a width: two lines at most, the second cut at
    // its end when the title needs more.
    QStringList titleLines(double titleWidth) const;
    int linesFor(double titleWidth) const;
    double scaledRowHeight() const;

    std::string title_;
    SidebarEntry::Icon icon_;
    double rowHeight_;
    double paddingX_ = highlightInsetX;
    double paddingY_ = highlightInsetY;
    bool selected_ = false;
    bool hovered_ = false;
    bool hoverHighlights_ = false;
    // How far the hover fill shows, 0 to 1: a quick fade, none under Reduce Motion.
    AnimatedValue* hoverShown_;
    int lines_ = 1;
    ViewEnvironment environment_;
};

} // namespace quillotte
