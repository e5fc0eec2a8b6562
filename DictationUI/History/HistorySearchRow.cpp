/*
 * Draws a capsule and lays a magnifying glass, a text field and a clear button over it. A change
 * of text in the field runs one handler, which shows or hides the clear button and passes the text
 * to `onQuery_`; the clear button only empties the field and so takes the same path. Text given to
 * setQuery() goes the other way, into the field without a report.
 */
#include "DictationUI/History/HistorySearchRow.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QToolButton>

namespace quillotte {

namespace {

class Glass final : public QWidget {
public:
    // Holds a pointer to the row's environment rather than a copy, so a repaint after the row's
    // setEnvironment() draws in the new ink.
    explicit Glass(const ViewEnvironment* environment) : environment_(environment) {
        setObjectName("searchGlass");
        setFixedSize(SymbolImage::sizeFor(12).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(
            painter, QRectF(rect()), "magnifyingglass",
            Painting::primary(*environment_, EditorialType::quietInkOpacity(environment_->increaseContrast)));
    }

private:
    const ViewEnvironment* environment_;
};

} // namespace

HistorySearchRow::HistorySearchRow(std::function<void(const std::string&)> onQuery, QWidget* parent)
    : QWidget(parent), onQuery_(std::move(onQuery)) {
    setObjectName("historySearchRow");
    auto* outer = new QHBoxLayout(this);
    // Each side is 20 outside the capsule plus 8 inside it; the bottom is 4 inside plus 24 of gap
    // below. paintEvent() insets the capsule by the same 20 and 24, so the two places must change
    // together.
    outer->setContentsMargins(20 + 8, 4, 20 + 8, 4 + 24);
    outer->setSpacing(6);
    outer->addWidget(new Glass(&environment_));
    field_ = new QLineEdit;
    field_->setObjectName("historySearch");
    field_->setAccessibleName(QStringLiteral("Search your dictations"));
    field_->setPlaceholderText(QStringLiteral("Search your dictations"));
    field_->setFrame(false);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // No ground of its own: the capsule behind it is the field's.
    field_->setAutoFillBackground(false);
    field_->setFont(Painting::font(EditorialStyles::system(13)));
    outer->addWidget(field_, 1);
    clear_ = new QToolButton;
    clear_->setObjectName("clearSearch");
    clear_->setAccessibleName(QStringLiteral("Clear the search"));
    clear_->setAutoRaise(true);
    clear_->setVisible(false);
    outer->addWidget(clear_);
    // Comes after both `field_` and `clear_` exist, because it reads the palette of one and sets
    // the icon of the other.
    setEnvironment(environment_);
    // Typed or set by assistive technology alike; setQuery() sets it silently.
    QObject::connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        if (onQuery_) onQuery_(text.toStdString());
    });
    QObject::connect(clear_, &QToolButton::clicked, this, [this] { field_->clear(); });
}

void HistorySearchRow::setQuery(const std::string& query) {
    const QString text = QString::fromStdString(query);
    // Text that comes back unchanged is not set again: setText() would move the cursor to the end
    // and drop the selection and undo history while the user types.
    if (field_->text() != text) {
        const QSignalBlocker quiet(field_);
        field_->setText(text);
    }
    // The blocked signal also keeps the textChanged handler from running, so the button's
    // visibility is set here by hand.
    clear_->setVisible(!text.isEmpty());
}

void HistorySearchRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    tintClearButton();
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, quietInk());
    field_->setPalette(palette);
    update();
}

QColor HistorySearchRow::quietInk() const {
    return Painting::primary(environment_, EditorialType::quietInkOpacity(environment_.increaseContrast));
}

// The clear mark is drawn in the quiet ink of the current appearance; a fixed
// dark tint would all but vanish on the dark ground.
void HistorySearchRow::tintClearButton() {
    const QSizeF size = SymbolImage::sizeFor(13);
    const double ratio = clear_->devicePixelRatioF();
    QPixmap mark = QPixmap::fromImage(SymbolImage::render("xmark.circle.fill", size, quietInk(), ratio));
    // Without the ratio Qt would count the pixmap's pixels as logical points and take the mark for
    // larger than it is on a dense screen.
    mark.setDevicePixelRatio(ratio);
    clear_->setIconSize(size.toSize());
    clear_->setIcon(QIcon(mark));
}

void HistorySearchRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a row 60 high the capsule is 36 high, and half of that, 18, is the radius that rounds its
    // ends fully.
    const QRectF capsule = QRectF(rect()).adjusted(20, 0, -20, -24);
    // A capsule with continuous corners.
    painter.fillPath(RoundedShapes::continuous(capsule, capsule.height() / 2),
                     Painting::resolve(ColorToken::quinaryFill, environment_));
}

} // namespace quillotte
