/*
 * Builds the rounded panels of rows, the rows themselves and the text for an empty list. The panel
 * keeps its rows and dividers in two vectors that have to change together: there is one divider
 * fewer than there are rows, and the divider at i - 1 stands above row i. Changes of order rebuild
 * the layout from these vectors, while a row that is shown or hidden only switches dividers on or
 * off. The value row and the empty state join their texts into one accessible name.
 */
#include "DictationUI/Editorial/EditorialRows.h"

#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Localized.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace EditorialRowInsets {
// The row needs its layout before this call, or the margins are skipped; EditorialRow therefore
// calls it last. The minimum height is a floor: content 18 high plus 20 of insets makes 38 and is
// raised to 40.
void apply(QWidget& row) {
    if (QLayout* l = row.layout()) l->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row.setMinimumHeight(minimumHeight);
    row.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
} // namespace EditorialRowInsets

EditorialDivider::EditorialDivider(Axis axis, int leadingInset, QWidget* parent)
    : QWidget(parent), axis_(axis), inset_(leadingInset) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Only the thickness is fixed; the length comes from the layout around the divider.
    if (axis == Axis::horizontal) setFixedHeight(1);
    else setFixedWidth(1);
}

void EditorialDivider::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void EditorialDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = Painting::resolve(ColorToken::separator, environment_);
    // The inset trims the start only: a width of 400 with an inset of 16 paints 384, from x 16 to
    // the far edge.
    if (axis_ == Axis::horizontal) painter.fillRect(QRect(inset_, 0, width() - inset_, height()), color);
    else painter.fillRect(QRect(0, inset_, width(), height() - inset_), color);
}

EditorialRows::EditorialRows(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void EditorialRows::addRow(QWidget* row) {
    // The first row has nothing above it and gets no divider. Each later one brings its own, added
    // to the layout before the row.
    if (!rows_.empty()) {
        auto* divider = new EditorialDivider(EditorialDivider::Axis::horizontal, dividerInset, this);
        divider->setEnvironment(environment_);
        dividers_.push_back(divider);
        layout_->addWidget(divider);
    }
    rows_.emplace_back(row);
    layout_->addWidget(row);
    // Lets the panel see this row being shown or hidden later, so that the dividers can follow.
    row->installEventFilter(this);
    placeDividers();
}

int EditorialRows::indexOf(const QWidget* row) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == row) return static_cast<int>(i);
    return -1;
}

void EditorialRows::insertRow(int index, QWidget* row) {
    const int at = indexOf(row);
    // A row already in its final place is left alone. The test for at comes first because an empty
    // panel would otherwise hand clamp an upper bound of -1, below its lower one.
    if (at >= 0 && at == std::clamp(index, 0, rowCount() - 1)) return;
    if (at >= 0) {
        // A move takes the row out before putting it back, so index means the final position:
        // moving A to 2 in A, B, C leaves B, C and then gives B, C, A. The number of dividers
        // stays the same.
        rows_.erase(rows_.begin() + at);
    } else {
        row->installEventFilter(this);
        if (!rows_.empty()) {
            auto* divider = new EditorialDivider(EditorialDivider::Axis::horizontal, dividerInset, this);
            divider->setEnvironment(environment_);
            dividers_.push_back(divider);
        }
    }
    rows_.insert(rows_.begin() + std::clamp(index, 0, rowCount()), QPointer<QWidget>(row));
    placeRows();
}

void EditorialRows::removeRow(QWidget* row) {
    const int at = indexOf(row);
    if (at < 0) return;
    rows_.erase(rows_.begin() + at);
    // The filter comes off before the row is hidden, or the hide event would run placeDividers
    // while there is still one divider too many.
    row->removeEventFilter(this);
    row->hide();
    layout_->removeWidget(row);
    // Deferred deletion lets a row's own signal handler ask for its removal.
    row->deleteLater();
    if (!dividers_.empty()) {
        // The dividers are interchangeable, so the last one goes whichever row was removed;
        // placeRows deals the rest out again.
        delete dividers_.back();
        dividers_.pop_back();
    }
    placeRows();
}

// Deleting a layout item leaves its widget alive as a child of the panel, so rows keep their state
// while they are put back in order.
void EditorialRows::placeRows() {
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i > 0) layout_->addWidget(dividers_[i - 1]);
        // A row deleted elsewhere leaves a null pointer that still holds its slot. It is skipped
        // here, and placeDividers hides the divider above it.
        if (rows_[i]) layout_->addWidget(rows_[i]);
    }
    placeDividers();
}

bool EditorialRows::eventFilter(QObject* watched, QEvent* event) {
    // These two events report a change of the row's own shown state. The event is passed on, not
    // consumed.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) placeDividers();
    return QWidget::eventFilter(watched, event);
}

// Shows a divider when its row is shown and some row above it is too. With A shown, B hidden and C
// shown, the divider above B is hidden and the one above C remains, so A and C have a single line
// between them.
void EditorialRows::placeDividers() {
    bool shownAbove = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // isHidden asks about the row itself, not whether the panel is on screen, so the result
        // also holds before the panel is shown.
        const bool shown = rows_[i] && !rows_[i]->isHidden();
        if (i > 0) dividers_[i - 1]->setVisible(shown && shownAbove);
        shownAbove = shownAbove || shown;
    }
}

void EditorialRows::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void EditorialRows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RoundedShapes::continuous(QRectF(rect()), cornerRadius),
                     Painting::resolve(ColorToken::quinaryFill, environment_));
}

EditorialRow::EditorialRow(const QString& title, std::optional<QString> detail, QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(new TextBlock(title, EditorialStyles::system(13))), trailing_(trailing) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // The texts stand centred on the trailing control, not at the top of a
    // row that a taller control makes taller.
    column->addStretch(1);
    column->addWidget(title_);
    // An absent and an empty detail both leave detail_ null, which is why setEnvironment checks
    // it.
    if (detail && !detail->isEmpty()) {
        detail_ = new TextBlock(*detail, EditorialStyles::footnote({}));
        column->addWidget(detail_);
    }
    column->addStretch(1);
    // The stretch factor gives the texts the width that the trailing control leaves.
    row->addLayout(column, 1);
    if (trailing_) row->addWidget(trailing_, 0, Qt::AlignVCenter);
    EditorialRowInsets::apply(*this);
}

void EditorialRow::setEnvironment(const ViewEnvironment& environment) {
    if (detail_) detail_->setStyle(EditorialStyles::footnote(environment));
}

QString EditorialValueRow::accessibilityLabel(const QString& title, const QString& value) {
    return localized("EditorialValueRow", "%1: %2", {title, value});
}

namespace {
// A value that asks for the width it takes on one line and wraps only where
// the row is narrower: a wrapping label's own guess is a quarter of eighty
// characters, which put a value of a few words on two lines beside a half
// empty row.
class ValueLabel final : public QLabel {
public:
    QSize sizeHint() const override {
        const QSize guess = QLabel::sizeHint();
        const QMargins m = contentsMargins();
        // Measured as the label measures its lines, so that it wraps nothing at this width.
        const int line = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), int(alignment()), text()).width();
        // The measured line is bare text, so the margins are added back. A guess of 90 and a line
        // of 130 without margins give 130; the label's own guess wins when it is wider.
        const int width = std::max(guess.width(), line + m.left() + m.right() + 2 * margin());
        return {width, heightForWidth(width)};
    }
};
} // namespace

EditorialValueRow::EditorialValueRow(const QString& title, const QString& value, std::optional<QString> detail,
                                     QWidget* parent)
    : QWidget(parent), title_(title), value_(new ValueLabel) {
    // Read as one element: its title and value are not read on their own.
    markSingleElement(*this, QAccessible::StaticText);
    // Plain text shows a value that contains markup characters exactly as it is.
    value_->setTextFormat(Qt::PlainText);
    value_->setText(value);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_->setWordWrap(true);
    value_->setFont(Fonts::systemFont(13));
    row_ = new EditorialRow(title, std::move(detail), value_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row_);
    setAccessibleName(accessibilityLabel(title, value));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setEnvironment({});
}

// Text and accessible name change together, because the row is read through its name; setting the
// label's text directly would leave the old value spoken.
void EditorialValueRow::setValue(const QString& value) {
    value_->setText(value);
    setAccessibleName(accessibilityLabel(title_, value));
}

void EditorialValueRow::setEnvironment(const ViewEnvironment& environment) {
    const TextStyle caption = EditorialStyles::caption(environment);
    QPalette palette = value_->palette();
    // Only the ink is taken from the caption style; the font stays the one set in the constructor.
    palette.setColor(QPalette::WindowText, Painting::ink(caption, environment));
    value_->setPalette(palette);
}

EditorialEmptyState::EditorialEmptyState(const QString& title, std::optional<QString> detail, QWidget* parent)
    : QWidget(parent), title_(new TextBlock(title, EditorialStyles::sectionTitle({}))) {
    markSingleElement(*this, QAccessible::StaticText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(title_);
    // Tests presence, not content, so an empty detail still gets a text block and the spacing
    // above it.
    if (detail) {
        detail_ = new TextBlock(*detail, EditorialStyles::caption({}));
        layout->addWidget(detail_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Read as its texts combined; an empty title or detail adds nothing.
    QStringList parts;
    if (!title.isEmpty()) parts << title;
    if (detail && !detail->isEmpty()) parts << *detail;
    // Title and detail are joined by a comma and a space; if one is empty the other stands alone
    // without a separator.
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

void EditorialEmptyState::setEnvironment(const ViewEnvironment& environment) {
    title_->setStyle(EditorialStyles::sectionTitle(environment));
    if (detail_) detail_->setStyle(EditorialStyles::caption(environment));
}

} // namespace quillotte
