#pragma once

#include "DictationUI/History/HistoryListState.h"
#include "DictationUI/History/HistoryPinnedDayTracker.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include "DictationCore/Concurrency/Subscription.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace quillotte {

class AnimatedValue;

// The history list: one heading per day and one row per dictation, the rows
// of a day drawn as one card, the selected row tinted with a bar along its
// leading edge, a copy button on the row under the pointer, and the label
// of the day scrolled out of sight pinned over the top. Painted: it makes no
// widget per row, so a long history costs only what is on screen (the day
// sections, row cards and pinned label are drawn here, not views of their
// own: the toolkit has no lazy stack of views). Shows the
// state it is given; a click, the arrow keys, the copy button and the
// context menu go to the actions. Main thread.
class HistoryListView final : public QAbstractScrollArea, public EnvironmentAware {
public:
    struct Actions {
        std::function<void(const std::string& id)> select;
        std::function<void(const std::string& id)> copy;
        std::function<void(const std::string& id)> requestDelete;
    };

    static constexpr double horizontalPadding = 20;
    static constexpr double rowInset = 16;
    // The least height of a row: its time, its preview (one line or two)
    // and 10 points above and below set its height; details that do not fit
    // beside the time take a line of their own, a label's line taller.
    static constexpr double rowHeight = 40;
    static constexpr double cornerRadius = 16;
    static constexpr double selectionBarWidth = 2;
    static constexpr double selectionTint = 0.18;

    // One laid-out piece of the list, in content coordinates.
    struct Item {
        enum class Kind { heading, row };
        Kind kind = Kind::heading;
        std::size_t section = 0;
        std::size_t row = 0;
        QRectF rect;
    };

    explicit HistoryListView(Actions actions, QWidget* parent = nullptr);
    ~HistoryListView() override;

    void setState(HistoryListState state);
    const HistoryListState& state() const { return state_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    const std::vector<Item>& items() const { return items_; }
    std::optional<QRectF> rowRect(const std::string& id) const;
    // Where the copy button of a row sits, in viewport coordinates.
    QRectF copyButtonRect(const QRectF& rowInViewport) const;
    // The details of a row as they are drawn, their lines joined by a space.
    QString drawnDetails(const std::string& id) const;
    // The lines the details take under the time; none where they stand beside it.
    std::vector<QString> drawnDetailLines(const std::string& id) const;
    const std::optional<std::string>& hoveredId() const { return hovered_; }
    // How far a row's copy button and its selection mark are shown, from 0
    // to 1: both fade over 0.12 s when the pointer or the selection moves (at
    // once under Reduce Motion).
    double copyButtonOpacity(const std::string& id) const;
    double selectionOpacity(const std::string& id) const;
    bool isFadingForTesting() const;
    void finishFadesForTesting();
    void setHovered(std::optional<std::string> id);
    HistoryPinnedDayTracker& tracker() { return tracker_; }
    // Whether a separator runs under row `row` of `section`.
    bool drawsSeparator(std::size_t section, std::size_t row) const;
    QMenu* contextMenu() const { return menu_; }
    double contentHeight() const { return contentHeight_; }
    // Counts the states shown, so that what is read of the rows can tell
    // when they may have changed.
    std::uint64_t generation() const { return generation_; }
    // What a click, the copy button and the context menu do; a screen
    // reader's actions on a row do the same.
    const Actions& actions() const { return actions_; }
    // While a search finds nothing the empty list is not read at all.
    void setHiddenFromAccessibility(bool hidden) { hiddenFromAccessibility_ = hidden; }
    bool isHiddenFromAccessibility() const { return hiddenFromAccessibility_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    void reportHeadings();
    // A day's heading at the list's width: its label on up to two lines and
    // its date on as many as it needs beside the word count.
    double headingHeight(const HistorySectionState& section, bool isFirst, double width) const;
    // The row's details ("Mousepad · 7 words") on lines of their own under
    // the time, in a row `width` wide: none when they fit beside the time;
    // otherwise the name, then the counts without the dot between them, each
    // on up to two lines cut at the end of the second; the counts break
    // before a dot and never inside a count.
    std::vector<QString> detailLines(const HistoryRowState& row, double width) const;
    double heightOf(const HistoryRowState& row, double width) const;
    // The lines the preview takes in a row `width` wide: one or two.
    int previewLineCount(const HistoryRowState& row, double width) const;
    const Item* itemAt(const QPointF& viewportPoint) const;
    const HistoryRowState* rowOf(const Item& item) const;
    void paintHeading(QPainter& painter, const HistorySectionState& section, const QRectF& rect, bool isFirst) const;
    void paintRow(QPainter& painter, const Item& item, const QRectF& rect) const;
    void paintPinned(QPainter& painter) const;

    Actions actions_;
    HistoryListState state_;
    ViewEnvironment environment_;
    std::vector<Item> items_;
    double contentHeight_ = 0;
    std::uint64_t generation_ = 0;
    bool hiddenFromAccessibility_ = false;
    std::optional<std::string> hovered_;
    // The row the pointer or the selection has just left, fading out as the
    // new one fades in.
    std::optional<std::string> hoverLeaving_;
    std::optional<std::string> selectionLeaving_;
    AnimatedValue* hoverFade_ = nullptr;
    AnimatedValue* selectionFade_ = nullptr;
    HistoryPinnedDayTracker tracker_;
    Subscription pinnedWatch_;
    QMenu* menu_ = nullptr;
};

} // namespace quillotte
