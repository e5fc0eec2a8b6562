/*
 * Draws the list of dictations by hand on one viewport: day headings, row cards and a pinned day
 * label on top. Each new state is laid out into items, rectangles in content coordinates that
 * start at 0 above the first heading, and painting, hit testing and accessibility take the scroll
 * value into account when they use them. Measuring and painting are separate passes over the same
 * fonts, paddings and wrapping rules, so a change to one needs the same change in the other.
 * Clicks, keys and menu choices go out through the actions, and the selection moves when a new
 * state comes back through setState. The heading positions go to the tracker after a new state, a
 * resize or a scroll, and its answer decides which day is pinned.
 */
#include "DictationUI/History/HistoryListView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/LineBreaks.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <map>

namespace quillotte {

namespace {

// These paddings are read both where heights are measured (headingHeight, heightOf) and where the
// text is placed (paintHeading, paintRow), so the two cannot drift apart. A padding written as a
// plain number in one of them would shift the text inside its rectangle.
constexpr double headingTopPadding = 24;
constexpr double headingBottomPadding = 8;
constexpr double headingLineSpacing = 4;
constexpr double rowVerticalPadding = 10;
// Read by previewLineCount, which reserves the height, and by paintRow, which draws the lines and
// elides the last of them.
constexpr int previewLines = 2;
constexpr double iconSize = 12;
constexpr double copySize = 14;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Starts a quick fade from 0 to 1, or stands at 1 at once under Reduce Motion.
void fadeIn(AnimatedValue& fade, bool reduceMotion) {
    // The fade goes back to 0 first, so a change that comes while an earlier fade is still running
    // starts from the beginning for the new row.
    fade.set(0);
    if (reduceMotion)
        fade.set(1);
    else
        fade.animateTo(1, PillMotion::quickFade);
}

// A rectangle with its top and bottom corners rounded separately, with the
// continuous corner curve: a fully rounded shape drawn past the square edge
// and cut back to the rectangle.
QPainterPath cardShape(const QRectF& rect, bool top, bool bottom, double radius) {
    // An edge that stays square is pushed out by twice the corner span, so its rounded corners lie
    // wholly outside the rectangle and the cut leaves straight sides. With a span of 12 and a row
    // from 0 to 76 rounded at the top only, the shape is drawn from 0 to 100, its lower curves
    // start at 88, and the cut at 76 removes them.
    const double reach = 2 * RoundedShapes::cornerSpan(radius);
    const QRectF drawn = rect.adjusted(0, top ? 0 : -reach, 0, bottom ? 0 : reach);
    if (top && bottom) return RoundedShapes::continuous(drawn, radius);
    QPainterPath bounds;
    bounds.addRect(rect);
    return RoundedShapes::continuous(drawn, radius).intersected(bounds);
}

// Up to `lines` lines of the text at the width, the last one elided.
void drawWrapped(QPainter& painter, const QString& text, const QFont& font, const QRectF& box, int lines) {
    // Only the left, top and width of the box are used; its height is ignored, and the callers for
    // headings pass 0. The layout finds where each line starts, and the text is then drawn line by
    // line from its own baseline.
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QFontMetricsF metrics(font);
    double y = box.top();
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        const bool last = i == lines - 1;
        // A length of -1 takes the whole rest of the text, not just what fits on this line. The
        // elision then has something to cut, and the dots appear exactly when text is left over.
        // With an unlimited line count no line is the last one, and the loop ends when the layout
        // runs out of text.
        const QString piece = text.mid(line.textStart(), last ? -1 : line.textLength());
        const QString shown = last ? metrics.elidedText(piece.trimmed(), Qt::ElideRight, box.width()) : piece;
        painter.drawText(QPointF(box.left(), y + metrics.ascent()), shown.trimmed());
        y += metrics.lineSpacing();
        if (last) break;
    }
    layout.endLayout();
}

// How a screen reader reads the painted list: one element for each day's
// heading, read as a heading ("Today March 14, 12 words"), and one for each
// row, read by its preview and summary, selectable and pressed to select.
// The pinned day label is decoration and is not read.
std::string keyOf(const HistoryListView& list, const HistoryListView::Item& item) {
    // The prefixes keep a day and a row apart even if a day key and a row id were the same string.
    const auto& section = list.state().sections[item.section];
    if (item.kind == HistoryListView::Item::Kind::heading) return "day:" + section.dayKey;
    return "row:" + section.rows[item.row].id;
}

// Holds a key instead of an index or a pointer, because relayout empties and refills the items.
// The item is looked up again for each question, so the element follows its row when the row moves
// and becomes invalid when the key is no longer in the list.
class HistoryListItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HistoryListItemAccessible(HistoryListView* list, std::string key) : list_(list), key_(std::move(key)) {}

    bool isValid() const override { return item() != nullptr; }
    // A painted row has no QObject of its own. That is why the parent registers these elements by
    // id, and why events about them are built from the interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const HistoryListView::Item* at = item();
        if (!at || t != QAccessible::Name) return {};
        const auto& section = list_->state().sections[at->section];
        return QString::fromStdString(at->kind == HistoryListView::Item::Kind::heading
                                          ? section.accessibleLabel
                                          : section.rows[at->row].accessibleLabel);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const HistoryListView::Item* at = item();
        if (!at) return {};
        QWidget* viewport = list_->viewport();
        // The item's rectangle is in content coordinates: with a top of 500 and a scroll value of
        // 460 it stands 40 below the top of the viewport. Only then is it mapped to the screen,
        // which is what Qt expects here.
        const QRect local = at->rect.translated(0, -list_->verticalScrollBar()->value()).toAlignedRect();
        return QRect(viewport->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        const HistoryListView::Item* at = item();
        // An element whose item has gone also answers ListItem, so code that needs a real row has
        // to check the item itself, as doAction does.
        return at && at->kind == HistoryListView::Item::Kind::heading ? QAccessible::Heading : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const HistoryListView::Item* at = item();
        if (!at) return state;
        const QRect shown = list_->viewport()->rect();
        const QRectF inView = at->rect.translated(0, -list_->verticalScrollBar()->value());
        // Rows scrolled out of view stay children of the list and are marked offscreen, so a
        // screen reader can still walk through the whole list.
        if (!shown.intersects(inView.toAlignedRect())) state.offscreen = true;
        if (at->kind == HistoryListView::Item::Kind::row) {
            state.selectable = true;
            const auto& selected = list_->state().selected;
            state.selected = selected && *selected == list_->state().sections[at->section].rows[at->row].id;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && role() == QAccessible::ListItem)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override {
        if (role() != QAccessible::ListItem) return {};
        return {pressAction(), copyAction(), deleteAction()};
    }
    QString localizedActionDescription(const QString& name) const override {
        if (name == pressAction()) return QStringLiteral("Show this dictation");
        return name;
    }
    void doAction(const QString& name) override {
        const HistoryListView::Item* at = item();
        if (!at || at->kind != HistoryListView::Item::Kind::row) return;
        // The id is copied because an action may lead to a new state, and setState replaces the
        // rows that a reference would point into.
        const std::string id = list_->state().sections[at->section].rows[at->row].id;
        const HistoryListView::Actions& actions = list_->actions();
        if (name == pressAction() && actions.select) actions.select(id);
        if (name == copyAction() && actions.copy) actions.copy(id);
        if (name == deleteAction() && actions.requestDelete) actions.requestDelete(id);
    }
    // The row's copy button and its context menu, reached from the row.
    static QString copyAction() { return QStringLiteral("Copy this text"); }
    static QString deleteAction() { return QStringLiteral("Delete this dictation\u2026"); }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A linear search by key, null once the key has left the list or the list itself is destroyed.
    // The pointer leads into the items and holds only until the next relayout, so callers use it
    // at once and do not keep it.
    const HistoryListView::Item* item() const {
        if (!list_) return nullptr;
        for (const HistoryListView::Item& at : list_->items())
            if (keyOf(*list_, at) == key_) return &at;
        return nullptr;
    }

private:
    QPointer<HistoryListView> list_;
    std::string key_;
};

// Makes the elements on demand and keeps their ids by key. A row that moves from index 3 to 4
// because a newer dictation arrived keeps its element and id, so a screen reader does not lose its
// place.
class HistoryListAccessible final : public QAccessibleWidget {
public:
    explicit HistoryListAccessible(HistoryListView* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~HistoryListAccessible() override {
        // Registering an element hands it to Qt's accessibility cache, which would keep it beyond
        // the life of this object. Deleting by id removes it from the cache and frees it.
        for (const auto& [key, id] : children_) QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (list()->isHiddenFromAccessibility()) state.invisible = true;
        return state;
    }
    // The children are the items in painted order, headings and rows alike. A hidden list reports
    // none, and since child checks its index against this count, it gives out no element either.
    int childCount() const override { return list()->isHiddenFromAccessibility() ? 0 : int(list()->items().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& items = list()->items();
        if (index < 0 || index >= childCount()) return nullptr;
        // Elements that have gone are dropped before the lookup, so the map holds just keys that
        // are still in the list when it is searched.
        forgetGone();
        const std::string key = keyOf(*list(), items[std::size_t(index)]);
        if (auto found = children_.find(key); found != children_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* made = new HistoryListItemAccessible(list(), key);
        // Registration comes before the pointer is returned, because the id is what finds the same
        // element again on the next call, and what deletes it later.
        children_[key] = QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* at = child(i); at->rect().contains(x, y)) return at;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const auto& selected = list()->state().selected;
        // Answers null unless the list has the keyboard focus. setState relies on this method to
        // find the newly selected row for its focus event, and a selected id that is not among the
        // rows gives null as well.
        if (!selected || !list()->hasFocus()) return nullptr;
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* at = child(i); at->state().selected) return at;
        return nullptr;
    }

private:
    HistoryListView* list() const { return static_cast<HistoryListView*>(widget()); }
    // Rows and days that left the list are read no more.
    void forgetGone() const {
        // The generation grows each time setState takes a different state, so the pass over the
        // children runs at most once for each such change. Scrolling and hovering leave it alone.
        if (generation_ == list()->generation()) return;
        generation_ = list()->generation();
        for (auto it = children_.begin(); it != children_.end();) {
            auto* child = static_cast<HistoryListItemAccessible*>(QAccessible::accessibleInterface(it->second));
            if (child && child->item()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            // erase gives the next valid position, which is why the loop header does not advance
            // the iterator itself.
            it = children_.erase(it);
        }
    }

    mutable std::map<std::string, QAccessible::Id> children_;
    mutable std::uint64_t generation_ = 0;
};

QAccessibleInterface* accessibleList(const QString&, QObject* object) {
    // Qt asks the factory about objects of other kinds too. Null means that this factory does not
    // know the object, and Qt goes on to its other sources.
    if (auto* list = dynamic_cast<HistoryListView*>(object)) return new HistoryListAccessible(list);
    return nullptr;
}

} // namespace

HistoryListView::HistoryListView(Actions actions, QWidget* parent)
    : QAbstractScrollArea(parent), actions_(std::move(actions)) {
    // The static is initialised once for the process, so the factory is installed with the first
    // list and not again with later ones.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleList);
        return true;
    }();
    (void)installed;
    setObjectName("historyList");
    setAccessibleName("Your dictations");
    // Both fades start at 1, the settled end: the current row is shown in full and a leaving one
    // not at all. A start at 0 would hide the marks until the first fade had run.
    hoverFade_ = new AnimatedValue(1, this);
    selectionFade_ = new AnimatedValue(1, this);
    connect(hoverFade_, &AnimatedValue::changed, this, [this] { viewport()->update(); });
    connect(selectionFade_, &AnimatedValue::changed, this, [this] { viewport()->update(); });
    setFrameShape(QFrame::NoFrame);
    // Rows are laid out to the width of the viewport, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the copy button would
    // not appear on plain hovering.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    // The pinned label is painted on the viewport, so a change of the tracked day needs a repaint
    // to show.
    pinnedWatch_ = tracker_.dayID.subscribe([this](const auto&) { viewport()->update(); });
    menu_ = new QMenu(this);
    menu_->setObjectName("historyRowMenu");
}

HistoryListView::~HistoryListView() = default;

QSize HistoryListView::sizeHint() const { return {320, 600}; }

void HistoryListView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // A new layout and not just a repaint, because the fonts come from the environment and the
    // heights of headings and rows are measured from them.
    relayout();
}

// The order of steps matters. Whatever compares old with new runs before the move into state_, the
// layout runs after it, and the headings are reported last because reportHeadings reads the
// finished items.
void HistoryListView::setState(HistoryListState state) {
    // An equal state stops here, so handing over the same state again neither restarts the
    // selection fade nor drops the layout.
    if (state == state_) return;
    if (state.selected != state_.selected) {
        // The old selection has to be noted while state_ still holds it. selectionOpacity fades
        // this row out while the new one fades in.
        selectionLeaving_ = state_.selected;
        fadeIn(*selectionFade_, environment_.reduceMotion);
    }
    // Compares the day keys in order. Rows that come or go within the same days leave the order
    // alone, and the tracker is told a new order only when a day was added, removed or moved.
    const bool sameDays = [&] {
        if (state.sections.size() != state_.sections.size()) return false;
        for (std::size_t i = 0; i < state.sections.size(); ++i)
            if (state.sections[i].dayKey != state_.sections[i].dayKey) return false;
        return true;
    }();
    // Kept in a variable because the move below makes state_ the new state, after which old and
    // new can no longer be compared.
    const bool selectionMoved = state.selected != state_.selected;
    state_ = std::move(state);
    ++generation_;
    relayout();
    if (!sameDays) {
        std::vector<std::string> order;
        for (const auto& section : state_.sections) order.push_back(section.dayKey);
        tracker_.setOrder(std::move(order));
    }
    reportHeadings();
    if (selectionMoved && QAccessible::isActive() && hasFocus())
        if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this))
            if (QAccessibleInterface* row = list->focusChild()) {
                // The focus stays on the one widget while the selection moves, so Qt announces
                // nothing by itself. This event names the selected row as the focused element, and
                // it is sent only if accessibility is in use and the list has the focus.
                QAccessibleEvent focus(row, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
}

namespace {
// A day's label is cut after two lines, while its date may wrap onto as many lines as it needs.
constexpr int headingLabelLines = 2;
constexpr double headingCountGap = 8;

// How many lines the text takes at the width, up to `most`.
int wrappedLineCount(const QString& text, const QFont& font, double width, int most) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < most; line = layout.createLine()) {
        // Setting the width is what lays the line out, and the next createLine starts where this
        // one ended. The floor of 1 keeps a very narrow view, where the paddings exceed the width,
        // from asking for a width of zero or less.
        line.setLineWidth(std::max(1.0, width));
        ++lines;
    }
    layout.endLayout();
    // At least one line, so an empty text still takes the height of a line and what stands below
    // it does not move up.
    return std::max(1, lines);
}
} // namespace

// Must agree with paintHeading, which places the same lines again. With a label line of 15 and a
// date line of 20, one line each, a later heading is 24 + 15 + 4 + 20 + 8 = 71 high, and the first
// one, without the top padding, 47.
double HistoryListView::headingHeight(const HistorySectionState& section, bool isFirst, double width) const {
    const QFont labelFont = Painting::font(EditorialStyles::label(environment_));
    const QFont dateFont = Painting::font(EditorialStyles::rowTitle(environment_));
    const QFontMetricsF label(labelFont);
    const QFontMetricsF date(dateFont);
    const double textWidth = width - 2 * (horizontalPadding + rowInset);
    const double countWidth = QFontMetricsF(Painting::font(EditorialStyles::quietLine(environment_)))
                                  .horizontalAdvance(qs(section.wordCount));
    const int labelLines = wrappedLineCount(qs(section.label), labelFont, textWidth, headingLabelLines);
    // The date shares its first line with the word count, so it wraps in what the count and the
    // gap leave over. paintHeading uses the same width; if they differed, a long date could be
    // drawn with more lines than were reserved.
    const int dateLines = wrappedLineCount(qs(section.date), dateFont, textWidth - countWidth - headingCountGap,
                                           std::numeric_limits<int>::max());
    return (isFirst ? 0 : headingTopPadding) + labelLines * label.lineSpacing() + headingLineSpacing +
           dateLines * date.lineSpacing() + headingBottomPadding;
}

namespace {
const QString separator = QStringLiteral(" \u00B7 ");

QString detailsOf(const HistoryRowState& row) { return qs(row.app + " \u00B7 " + row.counts); }

// The counts as they are laid out: each count kept whole ("4 words"), and
// a line broken before a separator dot rather than after it. The same
// length as the counts, so a line's positions read the counts themselves.
QString keptTogether(const QString& counts) {
    QStringList parts = counts.split(separator);
    for (QString& part : parts) part = LineBreaks::unbreakable(part);
    return LineBreaks::separatorsLeadLines(parts.join(separator));
}

// A text on up to two lines of `width`, the second cut at its end when two
// cannot hold it; `laidOut` is the same text with the breaks it may take.
std::vector<QString> twoLines(const QString& text, const QString& laidOut, const QFont& font, double width) {
    // The breaks are found in laidOut but the strings are cut from text, so both must have the
    // same length. The no-break characters used for the layout then stay out of the drawn lines.
    std::vector<QString> lines;
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The second line takes the whole rest of the text and elides it, so three lines'
            // worth of text ends in dots on line two.
            lines.push_back(
                QFontMetricsF(font).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
} // namespace

// An empty result means that the details fit beside the time; otherwise it holds the lines to draw
// below it. heightOf, paintRow and drawnDetails ask this same question with the same width, which
// keeps the reserved height and the drawing in step.
std::vector<QString> HistoryListView::detailLines(const HistoryRowState& row, double width) const {
    const QFontMetricsF time(Painting::font(EditorialStyles::rowTitle(environment_)));
    const QFont font = Painting::font(EditorialStyles::label(environment_));
    const QFontMetricsF facts(font);
    const QString details = detailsOf(row);
    const double start = rowInset + iconSize + 6;
    // The room for the copy button is kept free even while the button is not shown, so hovering
    // does not change the layout. With a time 50 wide and details of 150, the left side is
    // rowInset + 18 + 50 + 8 + 150, so the one-line form needs a width of at least 248 plus twice
    // rowInset.
    if (start + time.horizontalAdvance(qs(row.time)) + 8 + facts.horizontalAdvance(details) <=
        width - rowInset - copySize - 8)
        return {};
    // Stacked: the name, then the counts, each on up to two lines of their
    // own; the dot between them belongs to the one-line form only.
    const double available = std::max(1.0, width - rowInset - start);
    const QString app = qs(row.app);
    const QString counts = qs(row.counts);
    std::vector<QString> lines = twoLines(app, app, font, available);
    for (QString& line : twoLines(counts, keptTogether(counts), font, available)) lines.push_back(std::move(line));
    return lines;
}

// Counts up to the two lines that will be drawn, at the width between the insets that paintRow
// also uses. A short preview counts as one line, so it does not reserve the second.
int HistoryListView::previewLineCount(const HistoryRowState& row, double width) const {
    const QFont font = Painting::font(EditorialStyles::readingText(environment_));
    QTextLayout layout(qs(row.preview), font);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < previewLines; line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width - 2 * rowInset));
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

// With a time height of 18 and two preview lines of 20, the text needs 10 + 18 + 4 + 40 + 10 = 82,
// and the larger of that and rowHeight is taken. Three detail lines with a spacing of 14.2 add 3 *
// 15 + 2 = 47.
double HistoryListView::heightOf(const HistoryRowState& row, double width) const {
    // Larger text takes more than the row's usual height: the time, the
    // preview's lines as they are drawn and the padding, then the details
    // on lines of their own.
    const QFontMetricsF time(Painting::font(EditorialStyles::rowTitle(environment_)));
    const QFontMetricsF preview(Painting::font(EditorialStyles::readingText(environment_)));
    const double base =
        std::max(rowHeight, std::ceil(rowVerticalPadding + time.height() + 4 +
                                      previewLineCount(row, width) * preview.lineSpacing() + rowVerticalPadding));
    const auto lines = double(detailLines(row, width).size());
    if (lines == 0) return base;
    // The spacing is rounded up for each line, as the step in paintRow is, and the 2 is the gap
    // that paintRow leaves above the detail lines. Both must change together, or the preview would
    // no longer fit its row.
    return base + lines * std::ceil(QFontMetricsF(Painting::font(EditorialStyles::label(environment_))).lineSpacing()) +
           2;
}

QString HistoryListView::drawnDetails(const std::string& id) const {
    for (const Item& item : items_) {
        const HistoryRowState* row = rowOf(item);
        if (!row || row->id != id) continue;
        // Worked out again from the item's own width, which is the width paintRow passes, so the
        // answer matches what is drawn.
        const std::vector<QString> lines = detailLines(*row, item.rect.width());
        if (lines.empty()) return detailsOf(*row);
        QStringList joined;
        for (const QString& line : lines) joined << line;
        return joined.join(QLatin1Char(' '));
    }
    return {};
}

std::vector<QString> HistoryListView::drawnDetailLines(const std::string& id) const {
    for (const Item& item : items_)
        if (const HistoryRowState* row = rowOf(item); row && row->id == id) return detailLines(*row, item.rect.width());
    return {};
}

// Stacks headings and rows from top to bottom without gaps, in the order of the state. paintEvent
// relies on that order to stop early. Pointers to earlier items are invalid after this call.
void HistoryListView::relayout() {
    items_.clear();
    const double width = viewport()->width();
    double y = 0;
    for (std::size_t s = 0; s < state_.sections.size(); ++s) {
        const double h = headingHeight(state_.sections[s], s == 0, width);
        items_.push_back({Item::Kind::heading, s, 0, QRectF(0, y, width, h)});
        y += h;
        for (std::size_t r = 0; r < state_.sections[s].rows.size(); ++r) {
            const double rowWidth = std::max(0.0, width - 2 * horizontalPadding);
            const double height = heightOf(state_.sections[s].rows[r], rowWidth);
            items_.push_back({Item::Kind::row, s, r, QRectF(horizontalPadding, y, rowWidth, height)});
            y += height;
        }
    }
    contentHeight_ = y;
    // The items and the content height are in place before the range is set, because a range that
    // shrinks below the current value moves the bar, and that reaches scrollContentsBy, which
    // reads the items. Content of 900 in a viewport of 600 gives a range up to 300; content that
    // fits gives 0.
    verticalScrollBar()->setRange(0, std::max(0, int(contentHeight_ - viewport()->height())));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

// Passes the headings on in viewport coordinates, which is why the list's top is 0. A heading at
// 300 in the content is reported at 20 when the scroll value is 280, and a negative top means that
// it has scrolled past the upper edge.
void HistoryListView::reportHeadings() {
    const double offset = verticalScrollBar()->value();
    for (const Item& item : items_)
        if (item.kind == Item::Kind::heading)
            tracker_.frames[state_.sections[item.section].dayKey] = {item.rect.top() - offset,
                                                                     item.rect.bottom() - offset};
    tracker_.listTop = 0;
    tracker_.recompute();
}

void HistoryListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    reportHeadings();
}

// Repaints the whole viewport instead of shifting its pixels, because the pinned band stays in
// place while the rows move beneath it.
void HistoryListView::scrollContentsBy(int, int) {
    reportHeadings();
    viewport()->update();
}

std::optional<QRectF> HistoryListView::rowRect(const std::string& id) const {
    for (const Item& item : items_)
        if (item.kind == Item::Kind::row && state_.sections[item.section].rows[item.row].id == id) return item.rect;
    return std::nullopt;
}

const HistoryRowState* HistoryListView::rowOf(const Item& item) const {
    if (item.kind != Item::Kind::row) return nullptr;
    return &state_.sections[item.section].rows[item.row];
}

// A row draws the line at its own bottom edge, so the line above the selected row belongs to the
// row before it. With four rows and the third selected, only the first draws one: the second
// borders on the selection, the third is selected and the fourth is the last.
bool HistoryListView::drawsSeparator(std::size_t section, std::size_t row) const {
    const auto& rows = state_.sections[section].rows;
    if (roundsBottom(rowPosition(row, rows.size()))) return false;
    const auto& selected = state_.selected;
    if (selected && rows[row].id == *selected) return false;
    if (selected && row + 1 < rows.size() && rows[row + 1].id == *selected) return false;
    return true;
}

// The result is in the coordinates of the rectangle passed in, so callers shift the row by the
// scroll value first. The area is the 14 wide symbol with 4 more on each side, 22 in all, centred
// on the line of the time; paintRow takes the 4 off again to draw the symbol.
QRectF HistoryListView::copyButtonRect(const QRectF& row) const {
    const QFontMetricsF title(Painting::font(EditorialStyles::rowTitle(environment_)));
    const double lineCentre = row.top() + rowVerticalPadding + title.height() / 2;
    return QRectF(row.right() - rowInset - copySize - 4, lineCentre - copySize / 2 - 4, copySize + 8, copySize + 8);
}

// Takes a point in the viewport and answers with an item whose rectangle is still in content
// coordinates. Headings and the margins beside the rows give null, so a result is known to be a
// row and callers use rowOf on it without a check.
const HistoryListView::Item* HistoryListView::itemAt(const QPointF& point) const {
    const double y = point.y() + verticalScrollBar()->value();
    for (const Item& item : items_)
        if (item.kind == Item::Kind::row && y >= item.rect.top() && y < item.rect.bottom() &&
            point.x() >= item.rect.left() && point.x() < item.rect.right())
            return &item;
    return nullptr;
}

void HistoryListView::setHovered(std::optional<std::string> id) {
    // Mouse moves within one row stop here. Without this the fade would start again with every
    // move and the copy button would flicker.
    if (id == hovered_) return;
    // The row being left is noted before hovered_ is overwritten, so its button can fade out while
    // the new one fades in.
    hoverLeaving_ = hovered_;
    hovered_ = std::move(id);
    fadeIn(*hoverFade_, environment_.reduceMotion);
    viewport()->update();
}

namespace {

// One fade value serves two rows. At 0.3 the current row shows 0.3 and the leaving row 0.7; any
// other row shows 0, so a row left two changes ago disappears at once. The current row is tested
// first, and the clamp keeps the result usable as an opacity.
double shownAmount(const std::string& id, const std::optional<std::string>& current,
                   const std::optional<std::string>& leaving, const AnimatedValue& fade) {
    const double p = std::clamp(fade.value(), 0.0, 1.0);
    if (current == id) return p;
    if (leaving == id) return 1 - p;
    return 0;
}

} // namespace

double HistoryListView::copyButtonOpacity(const std::string& id) const {
    return shownAmount(id, hovered_, hoverLeaving_, *hoverFade_);
}

double HistoryListView::selectionOpacity(const std::string& id) const {
    return shownAmount(id, state_.selected, selectionLeaving_, *selectionFade_);
}

bool HistoryListView::isFadingForTesting() const { return hoverFade_->isAnimating() || selectionFade_->isAnimating(); }

void HistoryListView::finishFadesForTesting() {
    hoverFade_->finish();
    selectionFade_->finish();
}

bool HistoryListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Item* item = itemAt(help->pos());
    // The tip belongs to the button, which is shown for the hovered row, so the pointer must be
    // both on that row and inside the button's area.
    if (item && hovered_ == rowOf(*item)->id &&
        copyButtonRect(item->rect.translated(0, -verticalScrollBar()->value())).contains(help->pos()))
        QToolTip::showText(help->globalPos(), QStringLiteral("Copy this text"), viewport());
    else
        QToolTip::hideText();
    // Reports the event as handled in both cases, which keeps the default tooltip handling from
    // running as well.
    return true;
}

void HistoryListView::mouseMoveEvent(QMouseEvent* event) {
    const Item* item = itemAt(event->position());
    setHovered(item ? std::optional(rowOf(*item)->id) : std::nullopt);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void HistoryListView::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QAbstractScrollArea::leaveEvent(event);
}

void HistoryListView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const Item* item = itemAt(event->position());
    // A press of another button or outside the rows goes to the base class. The focus has been
    // taken already, so the arrow keys work after a click on empty space too.
    if (!item || event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // Copied for the same reason as in doAction: the action may bring a new state, and the item
    // and its row would be gone.
    const std::string id = rowOf(*item)->id;
    QRectF inViewport = item->rect.translated(0, -verticalScrollBar()->value());
    // The button lies inside its row, so it is tested first and returns; copying a text leaves the
    // selection where it is.
    if (hovered_ == id && copyButtonRect(inViewport).contains(event->position())) {
        if (actions_.copy) actions_.copy(id);
        return;
    }
    if (actions_.select) actions_.select(id);
}

void HistoryListView::contextMenuEvent(QContextMenuEvent* event) {
    const Item* item = itemAt(event->pos());
    if (!item) return;
    const std::string id = rowOf(*item)->id;
    // One menu serves all rows and is filled for the row under the pointer, selected or not.
    // Clearing it removes the entries, and with them the connections, made for the previous row.
    menu_->clear();
    QObject::connect(menu_->addAction(QStringLiteral("Copy this text")), &QAction::triggered, this,
                     [this, id] { if (actions_.copy) actions_.copy(id); });
    QObject::connect(menu_->addAction(QStringLiteral("Delete this dictation\u2026")), &QAction::triggered, this,
                     [this, id] { if (actions_.requestDelete) actions_.requestDelete(id); });
    menu_->popup(event->globalPos());
}

void HistoryListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) return QAbstractScrollArea::keyPressEvent(event);
    std::vector<const HistoryRowState*> rows;
    for (const auto& section : state_.sections)
        for (const auto& row : section.rows) rows.push_back(&row);
    if (rows.empty()) return;
    // -1 stands for no selection, or for a selected id that is not in the list.
    std::ptrdiff_t at = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (state_.selected && rows[i]->id == *state_.selected) at = std::ptrdiff_t(i);
    // The rows of all days count as one sequence, so the arrows cross from one day to the next.
    // From -1, Up gives max(0, -2) = 0 and Down gives min(last, 0) = 0, so either key starts at
    // the first row. At either end the index stays put, and the same row is asked for again.
    const std::ptrdiff_t next =
        event->key() == Qt::Key_Up ? std::max<std::ptrdiff_t>(0, at - 1)
                                   : std::min<std::ptrdiff_t>(std::ptrdiff_t(rows.size()) - 1, at + 1);
    if (actions_.select) actions_.select(rows[std::size_t(next)]->id);
    if (auto rect = rowRect(rows[std::size_t(next)]->id)) {
        const double top = verticalScrollBar()->value();
        if (rect->top() < top) verticalScrollBar()->setValue(int(rect->top()) - 8);
        // Scrolls just far enough to bring the row's lower edge in, with 8 to spare: a bottom at
        // 950 in a viewport of 600 gives 358. The scroll bar itself limits a value beyond its
        // range.
        if (rect->bottom() > top + viewport()->height())
            verticalScrollBar()->setValue(int(rect->bottom() - viewport()->height()) + 8);
    }
}

// Repeats the arithmetic of headingHeight with the same fonts and widths, now placing the text.
// The rectangle is already shifted by the scroll value, and its width is that of the whole
// viewport.
void HistoryListView::paintHeading(QPainter& painter, const HistorySectionState& section, const QRectF& rect,
                                   bool isFirst) const {
    const TextStyle labelStyle = EditorialStyles::label(environment_);
    const TextStyle dateStyle = EditorialStyles::rowTitle(environment_);
    const TextStyle countStyle = EditorialStyles::quietLine(environment_);
    const QFont labelFont = Painting::font(labelStyle);
    const QFont dateFont = Painting::font(dateStyle);
    const QFontMetricsF labelMetrics(labelFont), dateMetrics(dateFont);
    const double left = horizontalPadding + rowInset;
    const double right = rect.width() - horizontalPadding - rowInset;
    double y = rect.top() + (isFirst ? 0 : headingTopPadding);
    painter.setFont(labelFont);
    painter.setPen(Painting::ink(labelStyle, environment_));
    // The label's lines are counted again because the date starts below as many lines as were
    // really used, which can be one or two.
    const int labelLines = wrappedLineCount(qs(section.label), labelFont, right - left, headingLabelLines);
    drawWrapped(painter, qs(section.label), labelFont, QRectF(left, y, right - left, 0), headingLabelLines);
    y += labelLines * labelMetrics.lineSpacing() + headingLineSpacing;
    // The count stands on the date's first baseline; the date wraps beside it.
    const double baseline = y + dateMetrics.ascent();
    painter.setFont(Painting::font(countStyle));
    painter.setPen(Painting::ink(countStyle, environment_));
    const QString count = qs(section.wordCount);
    const double countWidth = QFontMetricsF(painter.font()).horizontalAdvance(count);
    painter.drawText(QPointF(right - countWidth, baseline), count);
    painter.setFont(dateFont);
    painter.setPen(Painting::ink(dateStyle, environment_));
    const double dateWidth = std::max(1.0, right - countWidth - headingCountGap - left);
    drawWrapped(painter, qs(section.date), dateFont, QRectF(left, y, dateWidth, 0), std::numeric_limits<int>::max());
}

void HistoryListView::paintRow(QPainter& painter, const Item& item, const QRectF& rect) const {
    const auto& rows = state_.sections[item.section].rows;
    const HistoryRowState& row = rows[item.row];
    const HistoryRowPosition position = rowPosition(item.row, rows.size());
    const bool selected = state_.selected && *state_.selected == row.id;
    const QPainterPath shape = cardShape(rect, roundsTop(position), roundsBottom(position), cornerRadius);
    const QColor ground = Painting::resolve(ColorToken::windowBackground, environment_);
    if (selected) painter.fillRect(rect.adjusted(-4, 0, 4, 0), ground);
    painter.fillPath(shape, ground);
    painter.fillPath(shape, Painting::resolve(ColorToken::quinaryFill, environment_));
    const double mark = selectionOpacity(row.id);
    if (mark > 0) {
        QColor tint = Painting::resolve(ColorToken::brandGraphic, environment_);
        // The colour's own alpha is scaled by the fade first and the wash is derived from the
        // result, so the bar and the wash fade together. The test is on the opacity and not on
        // selected, because a row that has just lost the selection still has to be drawn fading
        // out.
        tint.setAlphaF(float(tint.alphaF() * mark));
        QColor wash = tint;
        wash.setAlphaF(float(tint.alphaF() * selectionTint));
        painter.fillPath(shape, wash);
        painter.save();
        // The bar is a plain rectangle on the left edge; the clip makes it follow the card's
        // rounded corners in the first and last rows. The restore is needed so that the separator
        // and the text are not clipped too.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(rect.left(), rect.top(), selectionBarWidth, rect.height()), tint);
        painter.restore();
    }
    if (drawsSeparator(item.section, item.row)) {
        QColor line = Painting::primary(environment_, 0.12);
        painter.fillRect(QRectF(rect.left() + rowInset, rect.bottom() - 1, rect.width() - rowInset, 1), line);
    }

    const double left = rect.left() + rowInset;
    const double right = rect.right() - rowInset;
    const TextStyle timeStyle = EditorialStyles::rowTitle(environment_);
    const TextStyle factsStyle = EditorialStyles::label(environment_);
    const TextStyle previewStyle = EditorialStyles::readingText(environment_);
    const QFont timeFont = Painting::font(timeStyle);
    const QFontMetricsF timeMetrics(timeFont);
    const double baseline = rect.top() + rowVerticalPadding + timeMetrics.ascent();
    double x = left;
    // The icon's lower edge stands on the baseline of the time, so the two stay aligned when the
    // text grows.
    const QRectF iconRect(x, baseline - iconSize, iconSize, iconSize);
    if (auto icon = AppIconView::iconFor(qs(row.bundleIdentifier)))
        icon->paint(&painter, iconRect.toAlignedRect());
    else
        SymbolImage::paint(painter, iconRect, "app.dashed", Painting::primary(environment_, 0.5));
    x += iconSize + 6;
    painter.setFont(timeFont);
    painter.setPen(Painting::ink(timeStyle, environment_));
    painter.drawText(QPointF(x, baseline), qs(row.time));
    x += timeMetrics.horizontalAdvance(qs(row.time)) + 8;
    const QFont factsFont = Painting::font(factsStyle);
    painter.setFont(factsFont);
    painter.setPen(Painting::ink(factsStyle, environment_));
    const std::vector<QString> ownLines = detailLines(row, rect.width());
    double previewTop = rect.top() + rowVerticalPadding + timeMetrics.height() + 4;
    if (ownLines.empty()) {
        painter.drawText(QPointF(x, baseline), detailsOf(row));
    } else {
        const QFontMetricsF factsMetrics(factsFont);
        const double step = std::ceil(factsMetrics.lineSpacing());
        // The first detail line starts 2 below the descent of the time line, and each further line
        // one rounded step lower. The preview is then moved down by the same steps plus the same
        // 2, which is the height that heightOf added.
        double factsBaseline = baseline + timeMetrics.descent() + 2 + factsMetrics.ascent();
        for (const QString& line : ownLines) {
            painter.drawText(QPointF(left + iconSize + 6, factsBaseline), line);
            factsBaseline += step;
        }
        previewTop += double(ownLines.size()) * step + 2;
    }
    if (const double shown = copyButtonOpacity(row.id); shown > 0)
        SymbolImage::paint(painter, copyButtonRect(rect).adjusted(4, 4, -4, -4), "doc.on.doc",
                           Painting::primary(environment_, 0.75 * shown));
    const QFont previewFont = Painting::font(previewStyle);
    painter.setFont(previewFont);
    painter.setPen(Painting::ink(previewStyle, environment_));
    drawWrapped(painter, qs(row.preview), previewFont,
                QRectF(left, previewTop, right - left, rect.bottom() - previewTop), previewLines);
}

// Painted over the rows in viewport coordinates on an opaque band, so text that scrolls beneath
// does not show through. Nothing is drawn while the tracker names no day.
void HistoryListView::paintPinned(QPainter& painter) const {
    const auto& day = tracker_.dayID.get();
    if (!day) return;
    const auto section = std::find_if(state_.sections.begin(), state_.sections.end(),
                                      [&](const HistorySectionState& s) { return s.dayKey == *day; });
    // The tracker keeps its own copy of the day key, so it can name a day that the current state
    // does not hold; then no band is drawn.
    if (section == state_.sections.end()) return;
    const QRectF band(0, 0, viewport()->width(), HistoryPinnedDayTracker::bandHeight);
    painter.fillRect(band, Painting::resolve(ColorToken::windowBackground, environment_));
    const TextStyle labelStyle = EditorialStyles::label(environment_);
    const TextStyle dateStyle = EditorialStyles::quietLine(environment_);
    const QFont labelFont = Painting::font(labelStyle);
    const double left = horizontalPadding + rowInset;
    // Centres the label by its ascent, as the baseline lies below the middle of the letters: with
    // a band centre of 16 and an ascent of 12 the baseline is at 21.
    const double baseline = band.center().y() + QFontMetricsF(labelFont).ascent() / 2 - 1;
    painter.setFont(labelFont);
    painter.setPen(Painting::ink(labelStyle, environment_));
    painter.drawText(QPointF(left, baseline), qs(section->label));
    const double after = left + QFontMetricsF(labelFont).horizontalAdvance(qs(section->label));
    painter.setFont(Painting::font(dateStyle));
    painter.setPen(Painting::ink(dateStyle, environment_));
    painter.drawText(QPointF(after, baseline), qs(" \u00B7 " + section->date));
}

void HistoryListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(viewport()->rect(), Painting::resolve(ColorToken::windowBackground, environment_));
    const double offset = verticalScrollBar()->value();
    const double height = viewport()->height();
    for (const Item& item : items_) {
        const QRectF rect = item.rect.translated(0, -offset);
        if (rect.bottom() < 0) continue;
        // The items are ordered from top to bottom, so the first one below the viewport ends the
        // loop. Those above it are merely skipped.
        if (rect.top() > height) break;
        if (item.kind == Item::Kind::heading)
            paintHeading(painter, state_.sections[item.section], rect, item.section == 0);
        else
            paintRow(painter, item, rect);
    }
    // Comes last, because the band has to cover the rows that pass under it.
    paintPinned(painter);
}

} // namespace quillotte
